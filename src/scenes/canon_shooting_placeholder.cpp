// "CanonShooting" until the cannon mode is built: a notice and the way back to the menu.
#include "core/scene_names.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace rs {

namespace {

void backToMenu() { Engine::current().scenes().loadScene(scenes::MainMenu); }

// The device's back key leaves, as the Back button does.
class BackKeyToMenu : public Behaviour {
public:
    void update() override {
        if (Input::getKeyDown("Escape")) backToMenu();
    }
};

}  // namespace

void buildCanonShootingPlaceholder(Scene& scene) {
    scene.createObject("BackKey")->addComponent<BackKeyToMenu>();
    GameObject* ui = kit::uiRoot(scene, "Canvas");
    kit::text(scene, ui, {.name = "ComingSoon", .pos = {0, 120}, .text = "Cannon mode is coming soon", .fontSize = 64,
                          .size = {1400, 100}});
    kit::button(scene, ui, {.name = "Back", .pos = {0, -120}, .label = "Back", .sprite = "btn_back"}, backToMenu);
}

}  // namespace rs
