// The three settings of the settings panel as the game reads them back: each slider runs 0..1.
#pragma once
#include <string>

namespace rs {

// A stored setting bounded to 0..1. A value outside (written by hand, or by another build) is
// logged once and read as the nearest bound; one that is not a number reads as `fallback`.
float boundedSetting(const std::string& key, float stored, float fallback);
// The store's value of `key`, bounded; a key never written reads as `fallback`.
float storedSetting(const std::string& key, float fallback);

}  // namespace rs
