/*
 * Plays stand 0 and then stand 1 of a level the same number of times, with a fresh generator for
 * each run. Lost stands are only data in the rows, so a finished sweep returns kExitOk whatever
 * the results.
 */
#include "headless/balance.h"

#include <ostream>
#include <random>

#include "headless/cannon_bot.h"
#include "headless/runner.h"

namespace rs {

int runBalance(Runner& runner, int level, int runs, uint32_t seed, float noisePixels, std::ostream& csv) {
    // Bad arguments end the sweep before anything is played or written.
    if (level < 1 || level > 30 || runs < 1) return kExitScriptError;
    for (int stage = 0; stage < 2; ++stage)
        for (int run = 0; run < runs; ++run) {
            // Each run its own stream, so a sweep split over processes plays the same runs.
            std::seed_seq seq{seed, static_cast<uint32_t>(level), static_cast<uint32_t>(stage),
                              static_cast<uint32_t>(run)};
            std::mt19937 rng(seq);
            StandOutcome o = playCannonStand(runner, level, stage, {.noisePixels = noisePixels}, rng);
            csv << level << ',' << stage << ',' << run << ',' << o.won << ',' << o.ballsUsed << ',' << o.stars << ','
                << o.knocked << ',' << o.frames << '\n';
        }
    return kExitOk;
}

}  // namespace rs
