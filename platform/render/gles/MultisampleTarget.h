#pragma once
// A window's antialiased picture without a multisampled window: the renderer draws into
// this offscreen framebuffer (multisampled colour and depth), and Resolve writes one colour
// per pixel, the mean of its samples, into the window's framebuffer before the swap.
//
// Resolving is a small draw of our own where the context offers multisampled textures
// (GL ES 3.1): a software driver (Mesa's llvmpipe) compiles a shader of ours once and keeps
// it in its shader cache, where its built-in blit compiles anew in every process, tens of
// milliseconds on the first frame. On GL ES 3.0 it is that blit, from renderbuffers in the
// window's colour format. When neither works, Bind draws straight into the window (one
// warning; the picture is not antialiased).
//
// Create, use and destroy it while its context is current. A frame of unchanged size
// allocates nothing. Natively only.
#include <memory>

class MultisampleTarget {
public:
    enum class Resolving { None, Shader, Blit };

    MultisampleTarget();
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the picture for drawing, (re)making its buffers when the size changed: up to
    // `samples` samples per pixel (capped at what the context offers). `allowShader` false
    // resolves by the blit even where the context could do better (tests compare the two).
    void Bind(int width, int height, int samples = 4, bool allowShader = true);
    // Writes the picture drawn since Bind into `framebuffer` (0: the window's), of the same
    // size; nothing to do when Bind drew into the window itself. False when the driver
    // refused: the next Bind makes the buffers the next way, and the frame is to be drawn
    // again.
    bool Resolve(unsigned framebuffer = 0);

    Resolving Method() const;
    int Samples() const;  // 0 while drawing straight into the window

private:
    struct Gpu;
    std::unique_ptr<Gpu> _gpu;
};
