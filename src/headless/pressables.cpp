/*
 * Collects the usable buttons, sliders and scroll bars of the active scene, keeping those that
 * UiPointer reports as the target at their own screen centre.
 */
#include "headless/pressables.h"

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"

namespace rs {

std::vector<Pressable> pressables(SceneManager& sm) {
    std::vector<Pressable> out;
    for (const auto& o : sm.active().objects()) {
        GameObject* g = o.get();
        if (g->isPendingDestroy() || !g->activeInHierarchy()) continue;
        auto* rt = g->getComponent<RectTransform>();
        if (!rt) continue;
        Pressable p{.obj = g};
        if (auto* b = g->getComponent<Button>(); b && b->interactable && b->enabled())
            p.button = b;
        else if (auto* s = g->getComponent<Slider>(); s && s->interactable && s->enabled())
            p.slider = s;
        else if (auto* sb = g->getComponent<Scrollbar>(); sb && sb->interactable && sb->enabled())
            p.bar = sb;
        else
            continue;
        UiPointer::Target t = UiPointer::targetAt(sm, rt->screenCenter());
        // All three pointers are compared, the unset ones being null, so a centre covered by a
        // control of another kind rejects the element; a hit on nothing rejects it too.
        if (t.button != p.button || t.slider != p.slider || t.scrollbar != p.bar) continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace rs
