// A window picture of a small test screen: a scrolled level list with locked levels, the gun and
// cannon pictures, coins and gems, a slider, and in the world behind a lit target stand and a
// half-dissolved crate. Written as a PNG for check_screenshot.
//   ui_shots OUT.png
#include <iostream>
#include <string>

#include "client/client.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/light.h"
#include "engine/log.h"
#include "scenes/scene_parts.h"

using namespace rs;

namespace {

void build(Scene& scene) {
    GameObject* cam = scene.createObject("MainCamera");
    cam->transform.localPosition = {0, 1.5f, 0};
    cam->addComponent<Camera>()->isMain = true;
    parts::SolidDef floor;
    floor.name = "Floor";
    floor.size = {40, 1, 40};
    floor.color = {0.35f, 0.35f, 0.32f, 1};
    floor.shape = MeshShape::Plane;
    parts::solid(scene, nullptr, floor);
    parts::targetStand(scene, nullptr, "Target", {-1.2f, 0, 6});
    parts::SolidDef crate;
    crate.name = "Crate";
    crate.position = {1.5f, 0.6f, 5};
    crate.color = {0.6f, 0.4f, 0.2f, 1};
    crate.size = {1.2f, 1.2f, 1.2f};
    parts::solid(scene, nullptr, crate)->getComponent<MeshRenderer>()->materialFloats["Vector1_F5748246"] = 0.f;
    GameObject* lamp = scene.createObject("Lamp");
    lamp->transform.localPosition = {-1.2f, 2.5f, 4.5f};
    auto* l = lamp->addComponent<Light>();
    l->color = {1.f, 0.3f, 0.1f, 1};
    l->intensity = 2.5f;
    l->range = 4.f;

    GameObject* ui = parts::uiRoot(scene, "Canvas");
    // A plain strip behind the list: what the list clips away would show on one flat colour, not
    // on the sky's clouds.
    parts::panel(
        scene, ui,
        {.name = "Strip", .pos = {0, 330}, .size = {1920, 300}, .color = {0.2f, 0.22f, 0.26f, 1}, .active = true});
    // The level list: viewport 1200 x 220 at the top, 15 buttons 200 wide, levels 6 on locked.
    parts::ScrollListDef def;
    def.name = "Levels";
    def.pos = {0, 330};
    def.size = {1200, 220};
    def.contentSize = {15 * 240.f, 220};
    auto list = parts::scrollList(scene, ui, def);
    for (int i = 0; i < 15; ++i) {
        parts::button(scene, list.content,
                      {.name = "Level" + std::to_string(i + 1),
                       .pos = {-def.contentSize.x * 0.5f + 120.f + 240.f * static_cast<float>(i), 0},
                       .label = std::to_string(i + 1),
                       .size = {200, 200},
                       .interactable = i < 5,
                       .fontSize = 34});
    }
    list.scrollbar->value = 0.f;
    parts::image(scene, ui, {.name = "Gun", .pos = {-500, -120}, .size = {780, 300}, .sprite = "gun_sniper"});
    parts::image(scene, ui, {.name = "Cannon", .pos = {500, -120}, .size = {480, 300}, .sprite = "cannon_2"});
    parts::image(scene, ui, {.name = "Coin", .pos = {-850, 480}, .size = {80, 80}, .sprite = "coin"});
    parts::image(scene, ui, {.name = "Gem", .pos = {850, 480}, .size = {80, 80}, .sprite = "gem"});
    parts::slider(scene, ui, {.name = "Music", .pos = {0, -420}, .size = {600, 40}, .value = 0.6f});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: ui_shots OUT.png\n";
        return 2;
    }
    Log::setEcho(false);
    Client client;
    std::string error;
    ClientOptions co;
    co.hidden = true;
    if (!client.open(co, error)) {
        std::cerr << "no window: " << error << "\n";
        return 2;
    }
    Engine engine;
    engine.scenes().registerBuilder("Shots", build);
    if (!engine.scenes().openNow("Shots")) return 2;
    for (int i = 0; i < 3; ++i) engine.frame(1.f / 60.f);
    if (!client.screenshot(engine, argv[1], error)) {
        std::cerr << "screenshot failed: " << error << "\n";
        return 1;
    }
    return 0;
}
