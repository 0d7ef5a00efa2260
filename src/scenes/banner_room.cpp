/*
 * Builds the two panels that share the banner's rectangle: a strip, and a backdrop carrying the
 * component that shifts the listed elements.
 */
#include "scenes/banner_room.h"

#include "ads/adaptive_banner_ui.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "scenes/scene_parts.h"

namespace rs {

GameObject* bannerStrip(Scene& scene, GameObject* canvas) {
    return parts::panel(scene, canvas,
                        {.name = "BannerAdBar",
                         .pos = kAdaptiveBannerPos,
                         .size = kAdaptiveBannerSize,
                         .color = {0.f, 0.f, 0.f, 0.5f}});
}

AdaptiveBannerUI* bannerBackdrop(Scene& scene, GameObject* canvas, const std::vector<BannerMove>& moves) {
    GameObject* backdrop = parts::panel(scene, canvas,
                                        {.name = "BannerBackdrop",
                                         .pos = kAdaptiveBannerPos,
                                         .size = kAdaptiveBannerSize,
                                         .color = {0.f, 0.f, 0.f, 0.6f},
                                         .active = true});
    // Only the image is switched off; the object stays active so its AdaptiveBannerUI can run.
    backdrop->getComponent<Image>()->setEnabled(false);
    auto* ui = backdrop->addComponent<AdaptiveBannerUI>();
    for (const BannerMove& m : moves) {
        auto* rt = m.obj ? m.obj->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        // The offset is folded into the anchor, so the element stays where it is while its offset
        // becomes zero: anchor (0, 0) with offset (-300, 490) becomes anchor (-300, 490) with
        // offset (0, 0).
        rt->anchor += rt->anchoredPosition;
        rt->anchoredPosition = glm::vec2(0.f);
        ui->uiObjects.push_back({Ref<RectTransform>(rt), m.by});
    }
    return ui;
}

}  // namespace rs
