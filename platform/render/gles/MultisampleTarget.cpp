/*
 * Bind compares the request with the stored one, rebuilds the buffers through Make when it
 * differs, and binds the offscreen framebuffer; Resolve then averages the samples into the target.
 * Make tries the shader way, then the blit, then plain window drawing, and the method field
 * records which one holds. Framebuffer name 0 stands for the window throughout, so falling back
 * needs no separate drawing path. The first Resolve after a rebuild also tests whether the driver
 * accepts the chosen way, and steps down to the next if not.
 */
#include "MultisampleTarget.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/gles/ShaderProgram.h"

namespace {

// One triangle over the whole target: (-1,-1), (3,-1), (-1,3).
const char* ResolveVs = R"(#version 310 es
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// The mean of a pixel's samples, as a blit's resolve gives it. The count is compiled in, so
// the loop unrolls.
const char* ResolveFs = R"(
precision highp float;
precision highp sampler2DMS;
uniform sampler2DMS uPicture;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(uPicture, p, i);
    fragColor = sum / float(SAMPLES);
}
)";

int GetInt(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// Multisampled textures and the 310 es shaders need this: 3.0 gives false, 3.1 and 3.2 give true.
bool HasEs31() {
    int major = GetInt(GL_MAJOR_VERSION), minor = GetInt(GL_MINOR_VERSION);
    return major > 3 || (major == 3 && minor >= 1);
}

// A blit copies only between identical formats: the window's has no alpha on some displays.
GLenum WindowColorFormat() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stays -1 when the query fails, which selects RGBA8; only a reported alpha size of 0 selects
    // RGB8.
    GLint alpha = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    glGetError();  // no window framebuffer (a surfaceless context): RGBA
    return alpha == 0 ? GL_RGB8 : GL_RGBA8;
}

}  // namespace

struct MultisampleTarget::Gpu {
    // What Bind was last asked for, before any capping. With 8 wanted and 4 offered, wantedSamples
    // stays 8 while samples is 4; comparing the request with samples instead would rebuild the
    // buffers every frame.
    int width = 0, height = 0, wantedSamples = 0;
    bool allowShader = true;
    int samples = 0;
    Resolving method = Resolving::None;
    bool resolveChecked = false;  // the first resolve's GL error is looked at once
    bool fallbackReported = false;

    GLuint fbo = 0, colorTexture = 0, colorRb = 0, depthRb = 0;
    GLuint program = 0, vao = 0;
    // The sample count compiled into the program, 0 when there is none.
    int programSamples = 0;

    ~Gpu() {
        ReleaseBuffers();
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vao);
    }

    // Zeroed names make this safe to repeat, since GL ignores deleting 0, and leave Bind with the
    // window's framebuffer. The program and vertex array are kept, so a resize at the same sample
    // count compiles nothing.
    void ReleaseBuffers() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTexture);
        GLuint rbs[] = {colorRb, depthRb};
        glDeleteRenderbuffers(2, rbs);
        fbo = colorTexture = colorRb = depthRb = 0;
        samples = 0;
        method = Resolving::None;
    }

    bool MakeProgram(int count) {
        if (program && programSamples == count) return true;
        glDeleteProgram(program);
        std::string fs = "#version 310 es\n#define SAMPLES " + std::to_string(count) + "\n" + ResolveFs;
        program = LinkProgram(ResolveVs, fs.c_str(), "resolve");
        programSamples = program ? count : 0;
        if (!program) return false;
        glUseProgram(program);
        // A uniform's value belongs to the program, so setting texture unit 0 once after linking
        // is enough.
        glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
        if (!vao) glGenVertexArrays(1, &vao);
        return true;
    }

    GLuint MakeRenderbuffer(GLenum format, int count) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        return rb;
    }

    // Colour and depth at `count` samples, the colour a texture (resolved by our draw) or a
    // renderbuffer (resolved by a blit).
    bool MakeBuffers(Resolving by, int count) {
        // Tries one way completely: on success samples and method are set together, on failure
        // everything made here is released and method stays None. It leaves the framebuffer
        // binding changed, which Bind sets again afterwards.
        ReleaseBuffers();
        // Clears an earlier error so that the check at the end judges these allocations.
        glGetError();
        count = std::min(count, GetInt(GL_MAX_SAMPLES));
        if (by == Resolving::Shader) {
            // Textures can have a lower limit than renderbuffers. If 4 samples are wanted but
            // colour textures offer 1, count becomes 1 and this way is given up, leaving the blit
            // to try 4.
            count = std::min(count, GetInt(GL_MAX_COLOR_TEXTURE_SAMPLES));
            if (count < 2 || !MakeProgram(count)) return false;
            glGenTextures(1, &colorTexture);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture);
            // The last argument asks for fixed sample locations, which a framebuffer mixing a
            // texture with a renderbuffer must have to be complete.
            glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, count, GL_RGBA8, width, height, GL_TRUE);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        } else {
            colorRb = MakeRenderbuffer(WindowColorFormat(), count);
        }
        // Depth takes the same capped count as colour, because attachments with differing sample
        // counts make the framebuffer incomplete.
        depthRb = MakeRenderbuffer(GL_DEPTH_COMPONENT24, count);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (colorTexture)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, colorTexture, 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Completeness alone is not enough: a failed storage allocation is reported as a GL error.
        if (!complete || glGetError() != GL_NO_ERROR) {
            ReleaseBuffers();
            return false;
        }
        samples = count;
        method = by;
        return true;
    }

    void Make() {
        resolveChecked = false;
        int count = std::min(wantedSamples, GetInt(GL_MAX_SAMPLES));
        if (count < 2) {
            ReleaseBuffers();  // no multisampling asked for, or none offered: the window itself
            return;
        }
        if (allowShader && HasEs31() && MakeBuffers(Resolving::Shader, count)) return;
        if (MakeBuffers(Resolving::Blit, count)) return;
        FallBack("the driver makes no multisampled framebuffer");
    }

    // With the buffers released, method is None and later frames draw straight into the window.
    // The warning appears once per target, however often a resize ends up here again.
    void FallBack(const char* why) {
        ReleaseBuffers();
        if (fallbackReported) return;
        fallbackReported = true;
        Log::Warning(std::string("Drawing without antialiasing: ") + why);
    }

    // The renderer may leave any of these states set, and each could clip, blend or discard the
    // covering triangle. Depth testing, blending, scissoring and culling stay off afterwards, so
    // later drawing must enable what it needs.
    void ResolveByShader(GLuint target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        // A viewport from the origin at the picture's own size makes gl_FragCoord match the texel
        // to fetch, one to one.
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture);
        // The vertex array has no attributes; the three corners come from gl_VertexID.
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    }

    void ResolveByBlit(GLuint target) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        // A blit from a multisampled framebuffer must have equal source and target rectangles, so
        // this cannot scale.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The blit splits the read and draw bindings; this joins them on the target, as
        // ResolveByShader leaves them.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
};

MultisampleTarget::MultisampleTarget() = default;
MultisampleTarget::~MultisampleTarget() = default;

void MultisampleTarget::Bind(int width, int height, int samples, bool allowShader) {
    if (!_gpu) _gpu = std::make_unique<Gpu>();
    Gpu& g = *_gpu;
    if (width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // The request is stored before Make runs, so a size that ended in the fallback is not tried
    // again every frame.
    if (g.width != width || g.height != height || g.wantedSamples != samples || g.allowShader != allowShader) {
        g.width = width;
        g.height = height;
        g.wantedSamples = samples;
        g.allowShader = allowShader;
        g.Make();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
}

bool MultisampleTarget::Resolve(unsigned framebuffer) {
    if (!_gpu || _gpu->method == Resolving::None) return true;
    Gpu& g = *_gpu;
    const bool check = !g.resolveChecked;
    if (check) glGetError();  // only this resolve's errors count
    if (g.method == Resolving::Shader) g.ResolveByShader(framebuffer);
    else g.ResolveByBlit(framebuffer);
    if (!check) return true;
    g.resolveChecked = true;
    if (glGetError() == GL_NO_ERROR) return true;
    // Refused (formats that differ, a driver's limit): the next frame tries the next way.
    const bool wasShader = g.method == Resolving::Shader;
    g.ReleaseBuffers();
    // The replacement way has to prove itself too: if the blit is also refused, the next Resolve
    // comes back here with wasShader false and falls back to the window.
    g.resolveChecked = false;
    if (!(wasShader && g.MakeBuffers(Resolving::Blit, g.wantedSamples)))
        g.FallBack("the driver does not resolve the multisampled picture into the window");
    return false;
}

// None both before the first Bind and while drawing straight into the window.
MultisampleTarget::Resolving MultisampleTarget::Method() const {
    return _gpu ? _gpu->method : Resolving::None;
}

int MultisampleTarget::Samples() const { return _gpu ? _gpu->samples : 0; }
