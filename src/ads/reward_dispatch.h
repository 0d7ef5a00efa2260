// The reward dispatch: by the reward type and the active scene, the operation of the scene
// controller that pays. Runs on the frame thread.
#pragma once
#include <string>

#include "core/enums.h"

namespace rs {

// Returns true when something was paid.
bool dispatchReward(RewardAdType type, const std::string& activeScene);
void clearRewardReceivers();

}  // namespace rs
