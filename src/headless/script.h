// Scenario scripts: one command a line, "#" starts a comment.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rs {

struct ScriptLine {
    int number = 0;             // 1-based line in the file
    std::string text;           // the line as written, without the comment
    std::vector<std::string> words;
    // Everything after the first `n` words, as written (texts with spaces).
    std::string rest(size_t n) const;
};

// Splits a script into command lines; blank and comment-only lines are dropped.
std::vector<ScriptLine> parseScript(const std::string& source);
std::optional<std::string> readFile(const std::string& path);

}  // namespace rs
