#pragma once
// A GL ES 3 context with no window and no display server, through EGL's surfaceless
// platform (Mesa), drawing into an offscreen framebuffer of a given size: for
// screenshots, tests and benchmarks. Natively only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EglHeadless {
public:
    EglHeadless();
    ~EglHeadless();
    EglHeadless(const EglHeadless&) = delete;
    EglHeadless& operator=(const EglHeadless&) = delete;

    // Makes the context current with the offscreen framebuffer bound. samples > 1 draws
    // multisampled (capped at what the driver offers). On failure returns false and
    // FailureReason() says why (also logged as a warning).
    bool Create(int width, int height, int samples = 4);
    bool IsValid() const { return _valid; }
    const std::string& FailureReason() const { return _failure; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Makes the context current and binds the offscreen framebuffer for drawing.
    void Bind();
    // Waits for drawing to finish and returns RGBA8 pixels, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba);

private:
    bool Fail(const std::string& reason);

    struct Gpu;
    std::unique_ptr<Gpu> _gpu;  // the EGL context and the framebuffer objects
    std::string _failure;
    int _width = 0, _height = 0;
    bool _valid = false;
};

// Writes RGBA8 pixels (top row first) as a PNG file; false, with the reason logged, when
// the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
