/*
 * Brings the engine to its first scene. Both boot functions register scenes and script classes,
 * refuse an unknown name, see to the long-lived controllers and then open the scene, bootGame at
 * once and bootGameAtNextFrame through loadScene. resetGameStatics is separate, and neither of
 * them calls it.
 */
#include "scenes/boot.h"

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "cannon/cannon_level_controller.h"
#include "cannon/knock_counter.h"
#include "core/scene_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/scenes.h"
#include "shooting/raycastfire.h"

namespace rs {

void resetGameStatics() {
    AdsManager::resetStatics();
    FirebaseManager::resetStatics();
    raycastfire::instance.reset();
    raycastfire::isAdsIndoor = false;
    raycastfire::isAdsTournament = false;
    TouchScreenTest::Instance.reset();
    TouchScreenTest::index = 0;
    TouchScreenTest::isShowADs = false;
    KnockCounter::instance.reset();
}

bool bootGame(Engine& engine, const std::string& startScene) {
    registerAllScenes(engine.scenes());
    registerScriptClasses();
    // Checked after registration, which supplies the builders, and before any controller is
    // booted, so a refused name leaves none behind.
    if (!engine.scenes().hasBuilder(startScene)) {
        Log::error("no scene named \"" + startScene + "\"");
        return false;
    }
    // The first scene carries the long-lived controllers itself; any other start boots them as it
    // would. They move to the persistent scene.
    if (startScene != scenes::Loading) bootLongLivedControllers(engine.scenes().active());
    return engine.scenes().openNow(startScene);
}

bool bootGameAtNextFrame(Engine& engine, const std::string& scene) {
    registerAllScenes(engine.scenes());
    registerScriptClasses();
    // Loading is refused because that scene brings its own controllers and this path boots them
    // itself.
    if (!engine.scenes().hasBuilder(scene) || scene == scenes::Loading) {
        Log::error("no level scene named \"" + scene + "\"");
        return false;
    }
    bootLongLivedControllers(engine.scenes().active());
    engine.scenes().loadScene(scene);
    return true;
}

}  // namespace rs
