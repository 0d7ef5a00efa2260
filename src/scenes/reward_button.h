// A reward button carries a SetRewardAdType, which sets the reward before the button's own click
// asks for the rewarded ad.
#pragma once
#include "core/enums.h"

namespace rs {

class Button;

Button* rewardButton(Button* button, RewardAdType reward);

}  // namespace rs
