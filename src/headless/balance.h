// The balancing sweep of one cannon level: both stands played many times by the noisy bot, one
// CSV row per run (level,stage,run,won,balls,stars,knocked,frames).
#pragma once
#include <cstdint>
#include <iosfwd>

namespace rs {

class Runner;

int runBalance(Runner& runner, int level, int runs, uint32_t seed, float noisePixels, std::ostream& csv);

}  // namespace rs
