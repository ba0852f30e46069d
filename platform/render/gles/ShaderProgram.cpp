#include "ShaderProgram.h"

#include <GLES3/gl3.h>

#include <string>

#include "platform/core/Log.h"

namespace {
// Whether a shader compiled; when not, the error line says why.
bool Compiled(GLuint shader, const char* name) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("Renderer: the ") + name + " shader does not compile: " + log);
    return false;
}

GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
#ifndef __EMSCRIPTEN__
    if (!Compiled(shader, name)) {
        glDeleteShader(shader);
        return 0;
    }
#endif
    // In a browser every status query waits for the GPU process: the shaders are checked
    // only when their program does not link.
    return shader;
}

}  // namespace

unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!v || !f) {
        glDeleteShader(v);
        glDeleteShader(f);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A shader that does not compile says why better than the link does.
    if (!ok && Compiled(v, name) && Compiled(f, name)) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: the ") + name + " shader does not link: " + log);
    }
    glDeleteShader(v);
    glDeleteShader(f);
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
