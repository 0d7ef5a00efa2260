// Every class scripts may reach, under the name scripts use. Each class declares its own
// operations and fields in its bind(); this list only makes them known.
#include "ads/adaptive_banner_ui.h"
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "ads/gdpr_script.h"
#include "ads/get_image_from_url.h"
#include "ads/native_ad_manager.h"
#include "ads/set_reward_ad_type.h"
#include "cannon/cannon_level_controller.h"
#include "cannon/fire_ball_script.h"
#include "cannon/index_provider.h"
#include "cannon/knock_counter.h"
#include "cannon/makepieces.h"
#include "cannon/pieces_explode.h"
#include "cannon/remove_bounce.h"
#include "cannon/tnt_bomb.h"
#include "engine/bindings.h"
#include "kit/weapon_selector.h"
#include "menu/loading.h"
#include "menu/menu_manager.h"
#include "menu/music_sound_volume.h"
#include "menu/on_level_select_game.h"
#include "menu/panel_sliding_sound.h"
#include "menu/set_volume.h"
#include "menu/sound_setting.h"
#include "menu/sound_setting_game_play.h"
#include "scenery/audiance.h"
#include "scenery/birds.h"
#include "player/collision_score.h"
#include "player/explosion_force.h"
#include "scenery/is_trigger.h"
#include "scenery/lightflicker.h"
#include "player/moving_target.h"
#include "player/playercontroller.h"
#include "scenery/rotate.h"
#include "scenery/shader_change_test.h"
#include "player/target_hit.h"
#include "player/target_hit_bul_eye.h"
#include "player/target_slider.h"
#include "scenery/wait_and_destroy.h"
#include "scenes/scenes.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/level_event_manager.h"
#include "shooting/raycastfire.h"

namespace rs {

// Each line pairs a C++ type with the text a script uses to ask for it. The compiler does not
// compare the two, so a pasted line with just one half changed still builds and puts a class under
// another's name. Here each text repeats its type's name letter for letter; keep to that when
// adding a line, and include the class's header above. A class kept in a .cpp's unnamed namespace,
// such as the cannon placeholder's BackKeyToMenu, cannot be listed here.
void registerScriptClasses() {
    ClassDB::add<AdsManager>("AdsManager");
    ClassDB::add<FirebaseManager>("FirebaseManager");
    ClassDB::add<SetRewardAdType>("SetRewardAdType");
    ClassDB::add<AdaptiveBannerUI>("AdaptiveBannerUI");
    ClassDB::add<NativeAdManager>("NativeAdManager");
    ClassDB::add<GetImageFromURL>("GetImageFromURL");
    ClassDB::add<GDPRScript>("GDPRScript");
    // "Manger" is spelled this way in the type, its header's name and this text alike. Scripts
    // know the class by this spelling, so a change to the text alone would leave them asking for a
    // name that is not registered.
    ClassDB::add<GameMangerIndoor>("GameMangerIndoor");
    ClassDB::add<GameManagerOutdoor>("GameManagerOutdoor");
    // Lower case throughout, as are playercontroller and weaponselector below: the text follows
    // the type, not a common style.
    ClassDB::add<raycastfire>("raycastfire");
    ClassDB::add<LevelEventManager>("LevelEventManager");
    ClassDB::add<playercontroller>("playercontroller");
    ClassDB::add<weaponselector>("weaponselector");
    ClassDB::add<MenuManager>("MenuManager");
    ClassDB::add<OnLevelSelectGame>("OnLevelSelectGame");
    ClassDB::add<TargetHit>("TargetHit");
    ClassDB::add<TargetHitBulEye>("TargetHitBulEye");
    ClassDB::add<MovingTarget>("MovingTarget");
    ClassDB::add<TargetSlider>("TargetSlider");
    ClassDB::add<AudianceCheer>("AudianceCheer");
    ClassDB::add<AudianceUpDown>("AudianceUpDown");
    ClassDB::add<BirdSeye>("BirdSeye");
    ClassDB::add<BirdsEyeEnable>("BirdsEyeEnable");
    // TnTBird and TnTBomb, further down, are two separate classes with nearly the same name.
    ClassDB::add<TnTBird>("TnTBird");
    ClassDB::add<Lightflicker>("Lightflicker");
    ClassDB::add<Rotate>("Rotate");
    ClassDB::add<ShaderChangeTest>("ShaderChangeTest");
    ClassDB::add<explosionForce>("explosionForce");
    // layouts.cpp attaches this class, explosionForce and isTrigger by type, so a changed text
    // here would cause no build error there; just the scripts' lookups would miss.
    ClassDB::add<waitAndDestroy>("waitAndDestroy");
    ClassDB::add<isTrigger>("isTrigger");
    ClassDB::add<CollisionScore>("CollisionScore");
    ClassDB::add<Loading>("Loading");
    ClassDB::add<SoundSetting>("SoundSetting");
    ClassDB::add<MusicSoundVolume>("MusicSoundVolume");
    ClassDB::add<SetVolume>("SetVolume");
    ClassDB::add<SoundSettingGamePlay>("SoundSettingGamePlay");
    ClassDB::add<PanelSlidingSound>("PanelSlidingSound");
    ClassDB::add<TouchScreenTest>("TouchScreenTest");
    ClassDB::add<KnockCounter>("KnockCounter");
    ClassDB::add<IndexProvider>("IndexProvider");
    ClassDB::add<FireBallScript>("FireBallScript");
    ClassDB::add<Makepieces>("Makepieces");
    ClassDB::add<PiecesExplode>("PiecesExplode");
    ClassDB::add<TnTBomb>("TnTBomb");
    ClassDB::add<RemoveBounce>("RemoveBounce");
}

}  // namespace rs
