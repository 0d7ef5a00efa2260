// The local wall clock; scripts may set it to test date rules.
#pragma once
#include <ctime>

namespace rs {

class WallClock {
public:
    // Local broken-down time now.
    static std::tm now();
    // From now on the clock reads `local` plus the real time that passes.
    static void set(const std::tm& local);
    static void reset();
};

}  // namespace rs
