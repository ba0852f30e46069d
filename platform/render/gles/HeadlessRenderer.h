#pragma once
// Renders draw lists with no window: a surfaceless EGL context plus the GL ES renderer,
// sized to each list's screen. For screenshots (the simulator's shots), tests and
// benchmarks. Natively only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/gles/EglHeadless.h"
#include "platform/render/gles/GlesRenderer.h"

class HeadlessRenderer {
public:
    explicit HeadlessRenderer(FontFiles fonts = {}, int samples = 4);
    ~HeadlessRenderer();
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // Draws the list (making a context of its screen size when needed) and waits for the
    // result. False when no context can be made: FailureReason() says why.
    bool Render(const DrawList& list);
    // Render, then read the pixels back: RGBA8, top row first.
    bool Render(const DrawList& list, std::vector<uint8_t>& rgba);
    bool RenderToPng(const DrawList& list, const std::string& path);

    const RenderStats& LastStats() const { return _renderer->LastStats(); }
    const std::string& FailureReason() const { return _failure; }

private:
    bool Prepare(int width, int height);

    FontFiles _fonts;
    int _samples;
    std::string _failure;
    // Declared so that the renderer goes before the context it lives in.
    std::unique_ptr<EglHeadless> _context;
    std::unique_ptr<GlesRenderer> _renderer;
    std::vector<uint8_t> _pixels;
};

// Renders one list into a PNG file of the list's screen size.
bool RenderToPng(const DrawList& list, const std::string& path, const FontFiles& fonts = {});
