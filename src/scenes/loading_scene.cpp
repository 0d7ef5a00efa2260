// "Loading", the first scene of every run: the long-lived controllers, the title, the loading bar
// and the start button the remote switch may ask for.
#include "ads/gdpr_script.h"
#include "core/content.h"
#include "core/scene_names.h"
#include "engine/game_object.h"
#include "menu/loading.h"
#include "scenes/banner_room.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"

namespace rs {

namespace {

struct ProgressParts {
    GameObject* loadingObj;
    Image* bar;
};

// The bar in its frame, filled from the left.
ProgressParts buildProgress(Scene& scene, GameObject* canvas) {
    GameObject* obj = parts::panel(
        scene, canvas,
        {.name = "LoadingObj", .pos = {0, -250}, .size = {1000, 160}, .color = {0, 0, 0, 0}, .active = true});
    parts::text(
        scene, obj,
        {.name = "Label", .pos = {0, 50}, .text = "Loading...", .fontSize = parts::type::Body, .size = {400, 60}});
    parts::image(scene, obj, {.name = "Frame", .pos = {0, -30}, .size = {820, 50}, .color = {0.1f, 0.1f, 0.12f, 0.9f}});
    Image* bar = parts::image(scene, obj,
                              {.name = "LoadingBar",
                               .pos = {0, -30},
                               .size = {800, 34},
                               .sprite = "loading_bar",
                               .color = {0.95f, 0.7f, 0.15f, 1},
                               .filled = true,
                               .fillAmount = 0.f});
    return {.loadingObj = obj, .bar = bar};
}

}  // namespace

void buildLoading(Scene& scene) {
    // The first scene carries the controllers that live for the whole run.
    bootLongLivedControllers(scene);
    // Consent is asked on the first screen, when the remote switch says so.
    scene.createObject("GDPRScript")->addComponent<GDPRScript>();

    auto* loading = scene.createObject("Loading")->addComponent<Loading>();
    loading->sceneName = scenes::MainMenu;
    loading->FillbarSpeed = Content::get().fillbarSpeed;

    GameObject* canvas = parts::uiRoot(scene, "Canvas");
    parts::panel(scene, canvas,
                 {.name = "Background", .size = {1920, 1080}, .color = {0.08f, 0.1f, 0.16f, 1}, .active = true});
    parts::text(
        scene, canvas,
        {.name = "Title", .pos = {0, 180}, .text = "Ringshot", .fontSize = parts::type::Logo, .size = {1000, 160}});
    ProgressParts progress = buildProgress(scene, canvas);
    loading->loadingObj = progress.loadingObj;
    loading->loadingBar = progress.bar;

    Ref<Loading> ref(loading);
    loading->startBtn = parts::button(scene, canvas,
                                      {.name = "StartBtn",
                                       .pos = {0, -250},
                                       .label = "Start",
                                       .size = {360, 110},
                                       .fontSize = parts::type::Value},
                                      [ref] {
                                          if (ref) ref->StartGame();
                                      })
                            ->gameObject();
    loading->startBtn->setActive(false);
    loading->bannerAdBar = bannerStrip(scene, canvas);
    loading->bannerAdBar->setActive(true);
}

}  // namespace rs
