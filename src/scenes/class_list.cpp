// Every class scripts may reach, under the name scripts use. Each class declares its own
// operations and fields in its bind(); this list only makes them known.
#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "cannon/fire_ball_script.h"
#include "cannon/index_provider.h"
#include "cannon/knock_counter.h"
#include "cannon/makepieces.h"
#include "cannon/pieces_explode.h"
#include "cannon/remove_bounce.h"
#include "cannon/tnt_bomb.h"
#include "cannon/touch_screen_test.h"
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
    ClassDB::add<GameMangerIndoor>("GameMangerIndoor");
    ClassDB::add<GameManagerOutdoor>("GameManagerOutdoor");
    ClassDB::add<raycastfire>("raycastfire");
    ClassDB::add<LevelEventManager>("LevelEventManager");
    ClassDB::add<playercontroller>("playercontroller");
    ClassDB::add<weaponselector>("weaponselector");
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
