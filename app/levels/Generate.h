#pragma once
// rootswing-levels generate: random layouts from the blocks that pass check and need at
// least K taps, written as level files for a designer to curate.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

int RunGenerate(const std::vector<std::string>& args, const std::filesystem::path& assets,
                const std::vector<std::string>& levelList, std::ostream& out, std::ostream& err);
