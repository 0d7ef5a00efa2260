/*
 * Compiles a vertex and a fragment stage and links them, stopping at the first step that fails.
 * That step deletes the GL objects made so far, so a 0 result leaves the caller nothing to free,
 * while a non-zero program is the caller's to delete.
 */
#include "client/gl_program.h"

namespace rs::client {

unsigned compileShader(GLenum type, const char* src, std::string& error) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned linkProgram(const char* vs, const char* fs, std::string& error) {
    unsigned v = compileShader(GL_VERTEX_SHADER, vs, error);
    unsigned f = v ? compileShader(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here: GL keeps them until the program itself
    // is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace rs::client
