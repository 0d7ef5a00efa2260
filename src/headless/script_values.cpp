#include "headless/script_values.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rs::script {

// strtod and strtoll as std::stod and std::stoll use them, without their exceptions: a script's
// words are mostly not numbers, and a throw per word is most of the cost of reading a script.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

namespace {
bool wholeIn(const std::string& word, long long lo, long long hi, long long& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

bool wholeNumber(const std::string& word, int& out) {
    long long v = 0;
    if (!wholeIn(word, INT32_MIN, INT32_MAX, v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool seconds(const std::string& word, double& out) { return number(word, out) && out >= 0 && out <= kMaxSeconds; }

bool frameCount(const std::string& word, long& out) {
    long long v = 0;
    if (!wholeIn(word, 0, kMaxFrames, v)) return false;
    out = static_cast<long>(v);
    return true;
}

long framesFor(double s) { return std::lround(s * 60.0); }

}  // namespace rs::script
