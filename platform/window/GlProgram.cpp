/*
 * Turns a pair of GLSL sources into a linked GL program, and passes on the driver's log when a
 * step fails.
 */
#include "platform/window/GlProgram.h"

#include <epoxy/gl.h>

namespace bd {

namespace {

unsigned compile(GLenum type, const char* source, std::string& problem) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        problem = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned linkProgram(const char* vertex, const char* fragment, std::string& problem) {
    // Both stages are compiled before either result is checked, so if both fail the fragment
    // shader's log is the one left in problem.
    const unsigned v = compile(GL_VERTEX_SHADER, vertex, problem);
    const unsigned f = compile(GL_FRAGMENT_SHADER, fragment, problem);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The program holds on to its attached shaders: these deletes take effect once the program
    // itself is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        problem = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace bd
