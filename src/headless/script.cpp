#include "headless/script.h"

#include <sstream>


namespace rs {

std::string ScriptLine::rest(size_t n) const {
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = text.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(pos, end - pos + 1);
}

std::vector<ScriptLine> parseScript(const std::string& source) {
    std::vector<ScriptLine> out;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        size_t hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        ScriptLine sl;
        sl.number = number;
        sl.text = line;
        std::istringstream words(line);
        for (std::string w; words >> w;) sl.words.push_back(w);
        if (!sl.words.empty()) out.push_back(std::move(sl));
    }
    return out;
}

std::optional<std::string> readScript(const std::string& path, std::string& error) {
    return readBoundedText(path, kScriptBounds, error);
}

}  // namespace rs
