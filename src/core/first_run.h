// The settings a first start gives the saved game (the menu runs this at every start).
#pragma once

namespace rs {

// When "FirstGame" is 0: one cannon level unlocked, full music and sound, middle sensitivity,
// then "FirstGame" := 1. Changes nothing on a store that has had its first start.
void applyFirstRunSettings();

}  // namespace rs
