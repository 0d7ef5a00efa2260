// The level clock as shown: the remaining time rounded once, then split into minutes and seconds,
// so 59.6 s reads "01:00" (splitting first and rounding each part would read "00:60").
#pragma once
#include <string>

namespace rs {

std::string clockText(float secondsLeft);

}  // namespace rs
