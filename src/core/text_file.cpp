/*
 * Copies an opened file whole into a string; an empty file gives an empty string, not nullopt.
 */
#include "core/text_file.h"

#include <fstream>
#include <sstream>

namespace rs {

std::optional<std::string> readTextFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace rs
