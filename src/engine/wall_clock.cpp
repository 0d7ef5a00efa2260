/*
 * Keeps an offset in seconds from the system clock, so a time once set goes on running, until
 * reset brings the system time back.
 */
#include "engine/wall_clock.h"

#include <chrono>

namespace rs {

namespace {
bool g_set = false;
std::time_t g_offset = 0;  // seconds added to the system clock
}  // namespace

std::tm WallClock::now() {
    std::time_t t = std::time(nullptr) + (g_set ? g_offset : 0);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void WallClock::set(const std::tm& local) {
    std::tm copy = local;
    // Minus one leaves it to mktime to work out whether daylight saving applies on that date.
    copy.tm_isdst = -1;
    g_offset = std::mktime(&copy) - std::time(nullptr);
    g_set = true;
}

void WallClock::reset() {
    g_set = false;
    g_offset = 0;
}

}  // namespace rs
