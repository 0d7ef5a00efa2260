// The desktop front end: the window beside the runner (scripted or fixed frames) or on its own
// real-time loop. The client knows nothing of the runner; this is where the two meet.
#pragma once
#include <iosfwd>

#include "client/client.h"
#include "headless/runner.h"

namespace rs {

// runDesktop's answer when no window could be opened: the caller runs headless instead.
inline constexpr int kClientUnavailable = -1;

// With a script, a screenshot or a frame count the runner drives fixed frames exactly as headless
// and the window adds its input after the script's and draws last; otherwise a real-time loop.
int runDesktop(const RunnerOptions& options, std::ostream& out, const ClientOptions& client);

}  // namespace rs
