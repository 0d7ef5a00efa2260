// Seeded random numbers; the same seed plays the same game.
#pragma once
#include <cstdint>
#include <random>

namespace rs {

class Random {
public:
    static void seed(uint32_t value) { gen().seed(value); }
    static uint32_t next() { return static_cast<uint32_t>(gen()()); }
    // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
        return minInclusive + static_cast<int>(gen()() % span);
    }
    // Float in [min, max].
    static float range(float min, float max) {
        double u = static_cast<double>(gen()()) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(min + (max - min) * u);
    }

private:
    static std::mt19937& gen() {
        static std::mt19937 g(1);
        return g;
    }
};

}  // namespace rs
