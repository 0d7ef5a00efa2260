#include "scenes/menu_ad_parts.h"

#include "ads/get_image_from_url.h"
#include "ads/native_ad_manager.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scenes/scene_kit.h"

namespace rs {

namespace {
RawImage* rawImage(Scene& scene, GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    GameObject* g = scene.createObject(name, parent);
    auto* rect = g->addComponent<RectTransform>();
    rect->anchoredPosition = pos;
    rect->size = size;
    return g->addComponent<RawImage>();
}
}  // namespace

void buildMenuAdParts(Scene& scene, GameObject* menuPanel) {
    // The native panel: hidden until its ad has loaded.
    GameObject* panel =
        kit::panel(scene, menuPanel, {.name = "NativeAdPanel", .pos = {750, 60}, .size = {400, 300}, .active = true});
    auto* native = scene.createObject("NativeAdManager", menuPanel)->addComponent<NativeAdManager>();
    native->parent = panel;
    native->AdIconTexture = rawImage(scene, panel, "Icon", {-140, 60}, {100, 100});
    native->icon = rawImage(scene, panel, "AdChoices", {180, 130}, {30, 30});
    native->AdHeadline = kit::text(
        scene, panel, {.name = "Headline", .pos = {50, 90}, .fontSize = kit::type::Caption, .size = {280, 50}});
    native->AdDescription =
        kit::text(scene, panel, {.name = "Body", .pos = {50, 30}, .fontSize = kit::type::Small, .size = {280, 60}});
    native->CallToAction = kit::text(
        scene, panel, {.name = "CallToAction", .pos = {0, -100}, .fontSize = kit::type::Caption, .size = {300, 60}});

    // The cross-promotion picture: its behaviour sits on the holder, so hiding the picture
    // leaves the download running.
    GameObject* holder = scene.createObject("CrossPromotion", menuPanel);
    holder->addComponent<RectTransform>();
    auto* promo = holder->addComponent<GetImageFromURL>();
    RawImage* picture = rawImage(scene, holder, "Picture", {-700, -80}, {300, 300});
    promo->rawImage = picture;
    Ref<GetImageFromURL> ref(promo);
    picture->gameObject()->addComponent<Button>()->onClick.push_back([ref] {
        if (ref) ref->OpenStore();
    });
}

}  // namespace rs
