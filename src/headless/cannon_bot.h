// The cannon bot: plays one stand by tapping where the nearest target still in play appears,
// with aiming noise; the runner's bot and the balancing sweep both use it.
#pragma once
#include <cstdint>
#include <random>

namespace rs {

class Runner;

struct StandOutcome {
    bool won = false;
    int ballsUsed = 0;
    int stars = 0;
    int knocked = 0;
    long frames = 0;
};

struct CannonBotPolicy {
    float noisePixels = 0.f;      // standard deviation of the tap around the target's centre
    int framesBetweenShots = 45;  // lets the stand settle before the next look
};

// Opens "CanonShooting" on level (1-30) as the menu would and plays stage 0, or goes straight to
// the second stand (stage 1) through Next. Returns once a panel decides the stand or time runs out.
StandOutcome playCannonStand(Runner& runner, int level, int stage, const CannonBotPolicy& policy, std::mt19937& rng);
// Plays the stand that is set up now, until its panel (complete, five-ads offer or failed).
StandOutcome playOpenStand(Runner& runner, const CannonBotPolicy& policy, std::mt19937& rng);

}  // namespace rs
