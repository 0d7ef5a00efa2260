#include "scenes/menu_ad_parts.h"

#include "ads/get_image_from_url.h"
#include "ads/native_ad_manager.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scenes/scene_parts.h"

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
    GameObject* panel = parts::panel(
        scene, menuPanel,
        {.name = "NativeAdPanel", .pos = {750, 60}, .size = {400, 300}, .active = true, .raycastTarget = true});
    auto* native = scene.createObject("NativeAdManager", menuPanel)->addComponent<NativeAdManager>();
    native->parent = panel;
    native->AdIconTexture = rawImage(scene, panel, "Icon", {-135, 75}, {100, 100});
    native->icon = rawImage(scene, panel, "AdChoices", {180, 130}, {30, 30});
    native->AdHeadline = parts::text(
        scene, panel, {.name = "Headline", .pos = {55, 75}, .fontSize = parts::type::Caption, .size = {250, 90}});
    // The body across the panel, on as many lines as it needs, at a size one reads at a glance.
    native->AdDescription = parts::text(
        scene, panel, {.name = "Body", .pos = {0, -25}, .fontSize = parts::type::Caption, .size = {370, 100}});
    // The call to action looks like a button; a tap on it is a tap on the panel, which goes to the ad.
    parts::image(scene, panel,
                 {.name = "CallToActionFace", .pos = {0, -110}, .size = {300, 64}, .color = {0.2f, 0.68f, 0.3f, 1}});
    native->CallToAction = parts::text(
        scene, panel, {.name = "CallToAction", .pos = {0, -110}, .fontSize = parts::type::Label, .size = {280, 60}});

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
