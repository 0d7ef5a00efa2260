// Scenario scripts: one command a line, "#" starts a comment.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/bounded_text.h"

namespace rs {

// A script is at most 1 MB, its lines at most 4096 characters; a larger one is a script error.
inline constexpr TextBounds kScriptBounds{};

struct ScriptLine {
    int number = 0;    // 1-based line in the file
    std::string text;  // the line as written, without the comment
    std::vector<std::string> words;
    // Everything after the first `n` words, as written (texts with spaces).
    std::string rest(size_t n) const;
};

// Splits a script into command lines; blank and comment-only lines are dropped.
std::vector<ScriptLine> parseScript(const std::string& source);
// The script's text, or nothing with `error` set: it cannot be read or is out of bounds.
std::optional<std::string> readScript(const std::string& path, std::string& error);

}  // namespace rs
