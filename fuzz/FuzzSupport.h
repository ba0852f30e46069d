#pragma once
// What the fuzz targets share: a silent log, a failure that stops the run with what broke,
// and a scratch folder of the process.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace FuzzSupport {
// The readers report every damaged input as a log line: thousands a second, so they are
// dropped (set RS_FUZZ_LOG=1 to see them).
void QuietLog();

// A broken property: the message and the two texts that differ go to stderr, then the run
// aborts so that libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what, std::string_view expected = {}, std::string_view found = {});

// A fresh folder for this process under the temporary folder, removed at exit.
const std::filesystem::path& Scratch();

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
}  // namespace FuzzSupport
