#pragma once
// Compiling and linking a GL ES program from the sources of its two shaders.

// The program's name, or 0 with the compiler's or linker's message logged as
// "Renderer: the <name> shader does not compile: ..." (or "does not link").
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, const char* name);
