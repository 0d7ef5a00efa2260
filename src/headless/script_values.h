// How script words read as numbers. Every count and duration is bounded, so no command can ask
// for more than a day of game time, and a number that does not fit is a script error.
#pragma once
#include <string>

namespace rs::script {

inline constexpr double kMaxSeconds = 86400;  // one day of game time
inline constexpr long kMaxFrames = 86400L * 60;

// A finite decimal number, the whole word.
bool number(const std::string& word, double& out);
// A whole number that fits an int.
bool wholeNumber(const std::string& word, int& out);
// Seconds from 0 to kMaxSeconds.
bool seconds(const std::string& word, double& out);
// A whole number of frames from 0 to kMaxFrames.
bool frameCount(const std::string& word, long& out);
long framesFor(double seconds);

}  // namespace rs::script
