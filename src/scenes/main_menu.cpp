// "MainMenu" for now: an empty scene to come back to. The menu proper replaces it.
#include "engine/scene.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace rs {

void buildMainMenuPlaceholder(Scene& scene) {
    GameObject* ui = kit::uiRoot(scene, "Canvas");
    kit::text(scene, ui, "Title", {0, 200}, "Main Menu", 72, {800, 100});
}

}  // namespace rs
