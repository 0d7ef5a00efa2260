/*
 * Turns a script's source into numbered command lines, each split into words and also kept as
 * text. Parsing drops a line's comment before splitting it, and rest() later cuts the tail from
 * the same text with the same blanks, so word positions and rest() agree. Reading from disk is
 * separate and goes through the size bounds.
 */
#include "headless/script.h"

#include <algorithm>

namespace rs {

namespace {
// What separates words: the C locale's white space.
constexpr const char* kBlank = " \t\n\v\f\r";
}  // namespace

// Fewer than n words, or nothing after them, gives an empty string. Inner blanks stay and trailing
// ones go: "say  a  b " with n = 1 gives "a  b".
std::string ScriptLine::rest(size_t n) const {
    // The same blanks as the split into words, so that word n is where the rest starts.
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = text.find_first_not_of(kBlank, pos);
        if (pos == std::string::npos) return "";
        pos = text.find_first_of(kBlank, pos);
        if (pos == std::string::npos) return "";
    }
    pos = text.find_first_not_of(kBlank, pos);
    if (pos == std::string::npos) return "";
    size_t end = text.find_last_not_of(kBlank);
    return text.substr(pos, end - pos + 1);
}

std::vector<ScriptLine> parseScript(const std::string& source) {
    std::vector<ScriptLine> out;
    int number = 0;
    for (size_t start = 0; start < source.size();) {
        size_t eol = source.find('\n', start);
        if (eol == std::string::npos) eol = source.size();
        ++number;
        std::string line = source.substr(start, eol - start);
        start = eol + 1;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        ScriptLine sl;
        sl.number = number;
        for (size_t pos = line.find_first_not_of(kBlank); pos != std::string::npos;
             pos = line.find_first_not_of(kBlank, pos)) {
            // The last word has no blank after it, so npos is clamped to the line's length.
            size_t end = std::min(line.find_first_of(kBlank, pos), line.size());
            sl.words.push_back(line.substr(pos, end - pos));
            pos = end;
        }
        sl.text = std::move(line);
        if (!sl.words.empty()) out.push_back(std::move(sl));
    }
    return out;
}

std::optional<std::string> readScript(const std::string& path, std::string& error) {
    return readBoundedText(path, kScriptBounds, error);
}

}  // namespace rs
