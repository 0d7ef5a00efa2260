#include "headless/script_values.h"

#include <cmath>
#include <cstdint>

namespace rs::script {

bool number(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool wholeNumber(const std::string& word, int& out) {
    try {
        size_t used = 0;
        long long v = std::stoll(word, &used);
        if (used != word.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool seconds(const std::string& word, double& out) { return number(word, out) && out >= 0 && out <= kMaxSeconds; }

bool frameCount(const std::string& word, long& out) {
    try {
        size_t used = 0;
        long long v = std::stoll(word, &used);
        if (used != word.size() || v < 0 || v > kMaxFrames) return false;
        out = static_cast<long>(v);
        return true;
    } catch (...) {
        return false;
    }
}

long framesFor(double s) { return std::lround(s * 60.0); }

}  // namespace rs::script
