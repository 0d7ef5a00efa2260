// Screenshots as PNG files (libpng).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rs::client {

// `rgb` holds height rows of width * 3 bytes, the top row first.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);
// The same with `rgba`: width * 4 bytes a row, straight (not premultiplied) alpha.
bool writePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace rs::client
