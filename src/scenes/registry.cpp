#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "core/scene_names.h"
#include "engine/scene_manager.h"
#include "scenes/scenes.h"

namespace rs {

void registerAllScenes(SceneManager& sm) {
    sm.registerBuilder(scenes::Loading, &buildLoading);
    sm.registerBuilder(scenes::MainMenu, &buildMainMenu);
    sm.registerBuilder(scenes::IndoorShooting, &buildIndoorShooting);
    sm.registerBuilder(scenes::OutdoorShooting, &buildOutdoorShooting);
    sm.registerBuilder(scenes::CanonShooting, &buildCanonShooting);
}

void bootLongLivedControllers(Scene& scene) {
    // Each keeps the first instance of the run: a second boot removes its own copies.
    scene.createObject("AdsManager")->addComponent<AdsManager>();
    scene.createObject("FirebaseManager")->addComponent<FirebaseManager>();
}

}  // namespace rs
