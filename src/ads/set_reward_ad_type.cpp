/*
 * Hands a button's reward type to the ad controller, where it replaces the previous choice; the
 * operation is bound by name. Without a controller it only warns.
 */
#include "ads/set_reward_ad_type.h"

#include "ads/ads_manager.h"
#include "engine/log.h"

namespace rs {

void SetRewardAdType::SetCurrentRewardAdType() {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->currentRewardAdType = currentRewardAdType;
    else
        Log::warnOnce("reward-button-no-ads", "a reward button was pressed with no ad controller; no reward is set");
}

void SetRewardAdType::bind(ClassBinder<SetRewardAdType>& b) {
    b.op("SetCurrentRewardAdType", &SetRewardAdType::SetCurrentRewardAdType);
}

}  // namespace rs
