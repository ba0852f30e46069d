#pragma once
// Draws a DrawList into the current GL ES 3.0 (or WebGL 2) context: lit 3D meshes with
// depth testing, then particles, then the interface items in list order with alpha
// blending. Meshes sharing a mesh are drawn in one instanced call and the whole
// interface in one call, so a frame takes a handful of draw calls.
//
// Create, Init and destroy the renderer while its context is current; it keeps its GPU
// objects for the context's lifetime. A frame after the first allocates nothing.
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiQuads = 0;
};

class GlesRenderer {
public:
    GlesRenderer();
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Compiles the shaders and uploads the font atlas. Returns false, with the reason
    // logged, when the context cannot run them; a font that cannot be read only
    // leaves text undrawn.
    bool Init(const FontFiles& fonts = {});
    bool IsReady() const;

    // Draws into the framebuffer bound now, over a viewport of the list's screen size.
    void Render(const DrawList& list);
    const RenderStats& LastStats() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};
