// Shader programs from GLSL text: compiled and linked, or 0 with the driver's log in `error`.
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace rs::client {

unsigned compileShader(GLenum type, const char* src, std::string& error);
unsigned linkProgram(const char* vs, const char* fs, std::string& error);

}  // namespace rs::client
