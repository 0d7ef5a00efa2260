// Every class scripts may reach, under the name scripts use. Each class declares its own
// operations and fields in its bind(); this list only makes them known.
#include "ads/adaptive_banner_ui.h"
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/gdpr_script.h"
#include "ads/get_image_from_url.h"
#include "ads/native_ad_manager.h"
#include "ads/set_reward_ad_type.h"
#include "engine/bindings.h"
#include "kit/weapon_selector.h"
#include "player/playercontroller.h"
#include "scenes/scenes.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/level_event_manager.h"
#include "shooting/raycastfire.h"

namespace rs {

void registerScriptClasses() {
    ClassDB::add<AdsManager>("AdsManager");
    ClassDB::add<FirebaseManager>("FirebaseManager");
    ClassDB::add<SetRewardAdType>("SetRewardAdType");
    ClassDB::add<AdaptiveBannerUI>("AdaptiveBannerUI");
    ClassDB::add<NativeAdManager>("NativeAdManager");
    ClassDB::add<GetImageFromURL>("GetImageFromURL");
    ClassDB::add<GDPRScript>("GDPRScript");
    ClassDB::add<GameMangerIndoor>("GameMangerIndoor");
    ClassDB::add<GameManagerOutdoor>("GameManagerOutdoor");
    ClassDB::add<raycastfire>("raycastfire");
    ClassDB::add<LevelEventManager>("LevelEventManager");
    ClassDB::add<playercontroller>("playercontroller");
    ClassDB::add<weaponselector>("weaponselector");
}

}  // namespace rs
