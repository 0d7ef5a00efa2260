// Text files the player or a tool may hand the game (scripts, service worlds): read whole, but only
// up to a size and a line length, so that a huge or binary file is one clear error and not memory.
#pragma once
#include <optional>
#include <string>

namespace rs {

struct TextBounds {
    size_t maxBytes = 1024 * 1024;
    size_t maxLine = 4096;  // characters, without the line end
};

// False, with `error` naming the bound passed (and the line), when the text is out of bounds.
bool withinBounds(const std::string& text, TextBounds bounds, std::string& error);
// The whole file, or nothing with `error` set: it cannot be read, or it is out of bounds.
std::optional<std::string> readBoundedText(const std::string& path, TextBounds bounds, std::string& error);

}  // namespace rs
