// Escape is the device back key. A level gives it no use of its own, so on the desktop it does what
// the pause button does, and on the pause panel what Resume does. Over a result, an offer or the
// loading screen (the panels the level names as `covering`) it does nothing.
#pragma once
#include <functional>
#include <initializer_list>

#include "engine/game_object.h"
#include "engine/ref.h"

namespace rs {

void levelBackKey(std::initializer_list<Ref<GameObject>> covering, const Ref<GameObject>& pausePanel,
                  const std::function<void()>& pauseButton, const std::function<void()>& resumeButton);

}  // namespace rs
