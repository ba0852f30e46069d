/*
 * Rendering goes through Prepare, which reuses the context and renderer while the list's screen
 * size stays the same and otherwise replaces both together. The overloads stack: the plain one
 * draws, the next also reads pixels, and RenderToPng also writes the file. Lists of alternating
 * sizes therefore pay for a new context and renderer at each change.
 */
#include "HeadlessRenderer.h"

#include <GLES3/gl3.h>

#include <utility>

#include "platform/core/Log.h"

HeadlessRenderer::HeadlessRenderer(FontFiles fonts, int samples)
    : _fonts(std::move(fonts)), _samples(samples), _renderer(std::make_unique<GlesRenderer>()) {}

HeadlessRenderer::~HeadlessRenderer() {
    if (_context && _context->IsValid()) _context->Bind();
    _renderer.reset();
    _context.reset();
}

bool HeadlessRenderer::Prepare(int width, int height) {
    if (_context && _context->IsValid() && _context->Width() == width && _context->Height() == height) {
        _context->Bind();
        // A renderer whose Init failed stays in place with its context, so repeating that size
        // does not run Init again.
        return _renderer->IsReady();
    }
    // A new size means a new context, and GL objects belong to their context.
    if (_context && _context->IsValid()) _context->Bind();
    _renderer = std::make_unique<GlesRenderer>();
    _context = std::make_unique<EglHeadless>();
    if (!_context->Create(width, height, _samples)) {
        _failure = _context->FailureReason();
        return false;
    }
    if (!_renderer->Init(_fonts)) {
        _failure = "the renderer cannot run on this context";
        return false;
    }
    // An empty reason lets RenderToPng tell a failed pixel read from a failed preparation.
    _failure.clear();
    return true;
}

bool HeadlessRenderer::Render(const DrawList& list) {
    if (!Prepare(list.screenWidth, list.screenHeight)) return false;
    _renderer->Render(list);
    // Waits until the GPU has finished, so a caller's timing includes the drawing itself.
    glFinish();
    return true;
}

bool HeadlessRenderer::Render(const DrawList& list, std::vector<uint8_t>& rgba) {
    return Render(list) && _context->ReadPixels(rgba);
}

bool HeadlessRenderer::RenderToPng(const DrawList& list, const std::string& path) {
    if (!Render(list, _pixels)) {
        Log::Error("Cannot render \"" + path + "\": " + (_failure.empty() ? "reading pixels failed" : _failure));
        return false;
    }
    return WritePng(path, list.screenWidth, list.screenHeight, _pixels);
}

bool RenderToPng(const DrawList& list, const std::string& path, const FontFiles& fonts) {
    HeadlessRenderer renderer(fonts);
    return renderer.RenderToPng(list, path);
}
