// A whole text file read at once (content, stand data, scripts); nothing when it cannot be read.
#pragma once
#include <optional>
#include <string>

namespace rs {

std::optional<std::string> readTextFile(const std::string& path);

}  // namespace rs
