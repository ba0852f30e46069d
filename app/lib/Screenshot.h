#pragma once
// Pictures of the game with no window and no display server: the scene as it stands,
// built into a draw list and drawn through EGL's surfaceless platform into pixels of the
// screen's size. Needs the GL ES back end; a build without it says so.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Scene;

struct ScreenshotPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // RGBA8, top row first
};

namespace Screenshot {
// Whether this build can draw headless at all.
bool Available();
// Draws the scene now. False, with the reason in error (one line), when it cannot.
bool Capture(const Scene& scene, ScreenshotPixels& out, std::string& error);
// Draws the scene now into a PNG file.
bool WritePng(const Scene& scene, const std::filesystem::path& file, std::string& error);
// Pixels already captured (and perhaps drawn over) into a PNG file.
bool WritePng(const ScreenshotPixels& pixels, const std::filesystem::path& file, std::string& error);
}  // namespace Screenshot
