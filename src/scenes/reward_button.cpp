/*
 * Attaches a reward setter to an existing button and puts its listener ahead of those already
 * there, then returns the same button.
 */
#include "scenes/reward_button.h"

#include "ads/set_reward_ad_type.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

Button* rewardButton(Button* button, RewardAdType reward) {
    Ref<SetRewardAdType> setter(button->gameObject()->addComponent<SetRewardAdType>(reward));
    button->onClick.insert(button->onClick.begin(), [setter] {
        if (setter) setter->SetCurrentRewardAdType();
    });
    return button;
}

}  // namespace rs
