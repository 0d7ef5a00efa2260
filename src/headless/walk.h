// The random walk: a restless player for the soak. It presses what the screen offers (menu
// buttons, modes, levels, shops, settings sliders, rewarded offers, panels), shoots and fires the
// cannon, uses the back key, leaves the app and comes back, closes ads early; deterministic for a seed.
#pragma once
#include <cstdint>
#include <iosfwd>

namespace rs {

class Runner;

struct WalkOptions {
    uint32_t seed = 1;
    long frames = 4000;  // frames of the run the walk lasts (a full-screen ad's frames count too)
};

// Walks from the run's start scene until `frames` frames have run or the game quits; one line per
// step and a summary. Exit 1 when the player was left with nothing to press for a minute (stuck).
int runWalk(Runner& runner, const WalkOptions& options, std::ostream& out);

}  // namespace rs
