/*
 * Builds an OpenGL ES 3 context on one process-wide display and gives it renderbuffers to draw
 * into, since no surface stands behind it. Create assembles everything in a local Gpu and hands it
 * to the object only once the last check has passed, so a failure on the way frees what was built.
 * Drawing goes to drawFbo; ReadPixels resolves it first when it is multisampled, then turns the
 * rows top-down, the order WritePng expects. Bind has to come before drawing whenever another
 * context may have become current.
 */
#include "EglHeadless.h"

// Keep X11's macros (None, Status, Bool...) out of this file.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Matches whole names in a space-separated list. strstr alone would also find a name inside a
// longer one, so the characters on both sides must be a space or an end of the list. A null list,
// which eglQueryString returns on failure, counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// One surfaceless display for the process, initialised on first use and never
// terminated: terminating it would pull the ground from under every other context.
EGLDisplay SharedDisplay(std::string& failure) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string error;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is final: later calls return EGL_NO_DISPLAY with
        // the stored error and don't try again.
        tried = true;
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") || !getPlatformDisplay) {
            error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
        } else {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
                error = "eglInitialize failed on the surfaceless platform (EGL error " +
                        std::to_string(eglGetError()) + ")";
            else
                display = d;
        }
    }
    failure = error;
    return display;
}

}  // namespace

struct EglHeadless::Gpu {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint drawFbo = 0, resolveFbo = 0;
    GLuint colorRb = 0, depthRb = 0, resolveRb = 0;
    bool multisampled = false;

    // GL deletes names in the current context, so this one is made current first; then it is
    // released, because EGL puts off destroying a context that is still current. The thread is
    // left with no current context. Names still 0 are ignored, which lets a half-built Gpu go
    // through here.
    ~Gpu() {
        if (context == EGL_NO_CONTEXT) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        GLuint fbos[] = {drawFbo, resolveFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[] = {colorRb, depthRb, resolveRb};
        glDeleteRenderbuffers(3, rbs);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
};

EglHeadless::EglHeadless() = default;
EglHeadless::~EglHeadless() = default;

// Returns false so that callers can write return Fail(...). The reason stays readable until a
// later Create succeeds or fails differently.
bool EglHeadless::Fail(const std::string& reason) {
    _failure = reason;
    _valid = false;
    _gpu.reset();
    Log::Warning("Headless GL: " + reason);
    return false;
}

// Drops the previous context before checking anything, so a failed call leaves the object invalid
// even if it was valid before.
bool EglHeadless::Create(int width, int height, int samples) {
    _gpu.reset();
    _valid = false;
    if (width <= 0 || height <= 0) return Fail("framebuffer size must be positive");
    auto gpu = std::make_unique<Gpu>();
    std::string failure;
    gpu->display = SharedDisplay(failure);
    if (gpu->display == EGL_NO_DISPLAY) return Fail(failure);
    if (!HasExtension(eglQueryString(gpu->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return Fail("EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context)");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("EGL has no OpenGL ES");

    // EGL_SURFACE_TYPE defaults to window support, which a surfaceless platform lacks, so pbuffer
    // support is asked for instead, though no pbuffer is made. Depth is not requested because it
    // lives in depthRb.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(gpu->display, configAttribs, &config, 1, &count) || count < 1)
        return Fail("no EGL configuration renders OpenGL ES 3");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    gpu->context = eglCreateContext(gpu->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (gpu->context == EGL_NO_CONTEXT)
        return Fail("cannot create an OpenGL ES 3 context (EGL error " + std::to_string(eglGetError()) + ")");
    if (!eglMakeCurrent(gpu->display, EGL_NO_SURFACE, EGL_NO_SURFACE, gpu->context))
        return Fail("cannot make the context current (EGL error " + std::to_string(eglGetError()) + ")");

    // These limits can be queried only now that the context is current.
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width > maxSize || height > maxSize)
        return Fail("framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the limit " +
                    std::to_string(maxSize));
    // Asking for 16 samples where the driver offers 4 gives 4; 1, 0 or a negative count means
    // plain single-sampled storage.
    samples = std::min(samples, static_cast<int>(maxSamples));
    gpu->multisampled = samples > 1;

    auto makeBuffer = [&](GLuint& rb, GLenum format, int s) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    makeBuffer(gpu->colorRb, GL_RGBA8, samples);
    makeBuffer(gpu->depthRb, GL_DEPTH_COMPONENT24, samples);
    glGenFramebuffers(1, &gpu->drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gpu->colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Fail("the offscreen framebuffer is incomplete");
    // glReadPixels cannot read a multisampled framebuffer, so a single-sampled colour buffer of
    // the same size and format receives the resolved image. It needs no depth.
    if (gpu->multisampled) {
        makeBuffer(gpu->resolveRb, GL_RGBA8, 1);
        glGenFramebuffers(1, &gpu->resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu->resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gpu->resolveRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return Fail("the resolve framebuffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->drawFbo);
    glViewport(0, 0, width, height);

    _gpu = std::move(gpu);
    _width = width;
    _height = height;
    _valid = true;
    _failure.clear();
    return true;
}

void EglHeadless::Bind() {
    if (!_valid) return;
    eglMakeCurrent(_gpu->display, EGL_NO_SURFACE, EGL_NO_SURFACE, _gpu->context);
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->drawFbo);
}

// Overwrites rgba with width x height x 4 bytes. The closing flip swaps rows from both ends: with
// height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
bool EglHeadless::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!_valid) return false;
    Bind();
    GLuint source = _gpu->drawFbo;
    if (_gpu->multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _gpu->drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _gpu->resolveFbo);
        // A multisample resolve requires equal source and destination rectangles, hence no
        // scaling.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = _gpu->resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    const size_t row = static_cast<size_t>(_width) * 4;
    rgba.resize(row * static_cast<size_t>(_height));
    // Rows must be packed without gaps: at width 3 a row is 12 bytes, and an alignment of 8 left
    // by other code would pad it to 16 and write past the end of rgba.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, _gpu->drawFbo);
    // GL keeps an error until it is read, so one raised by earlier drawing also surfaces here.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Headless GL: reading pixels failed (GL error " + std::to_string(err) + ")");
        return false;
    }
    // GL's first row is the bottom one; images start at the top.
    for (int y = 0; y < _height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(_height - 1 - y) * row));
    return true;
}

// The size is computed in size_t because 30000 x 30000 x 4 no longer fits an int. Extra bytes at
// the end of rgba are ignored.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Cannot write \"" + path + "\": the image is empty or smaller than its size");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write \"" + path + "\"");
        return false;
    }
    return true;
}
