// On each reward button: the reward that a rewarded ad started from this button pays.
#pragma once
#include "core/enums.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class SetRewardAdType : public Behaviour {
public:
    static void bind(ClassBinder<SetRewardAdType>& b);

    explicit SetRewardAdType(RewardAdType reward = RewardAdType::FixedCoins) : currentRewardAdType(reward) {}
    // Copies the button's reward into the ad controller's currentRewardAdType.
    void SetCurrentRewardAdType();

private:
    RewardAdType currentRewardAdType;
};

}  // namespace rs
