/*
 * Wraps greedily: each word is tried on the last line and starts a new one if the measured width
 * is exceeded, so runs of whitespace shrink to one space.
 */
#include "client/text_wrap.h"

#include <sstream>

namespace rs::client {

std::vector<std::string> wrapLines(const std::string& text, float width, int maxLines,
                                   const std::function<float(const std::string&)>& measure) {
    if (maxLines <= 1 || measure(text) <= width) return {text};
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (lines.empty()) {
            lines.push_back(word);
            continue;
        }
        std::string longer = lines.back() + " " + word;
        if (measure(longer) <= width || static_cast<int>(lines.size()) == maxLines)
            lines.back() = std::move(longer);
        else
            lines.push_back(word);
    }
    // Text of only whitespace yields no words; the result still has one line.
    if (lines.empty()) lines.push_back(text);
    return lines;
}

}  // namespace rs::client
