#include "engine/ui_pointer.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"

namespace rs {

Button* UiPointer::topmostAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* g = it->get();
        if (g->isPendingDestroy() || !g->activeInHierarchy()) continue;
        auto* b = g->getComponent<Button>();
        auto* rt = g->getComponent<RectTransform>();
        if (b && rt && b->interactable && b->enabled() && rt->contains(p) && ScrollRect::visibleAt(g, p)) return b;
    }
    return nullptr;
}

void UiPointer::dispatch(SceneManager& scenes) {
    if (Input::pointerDown()) {
        pressed_ = topmostAt(scenes, Input::pointerPosition());
        if (pressed_) pressed_->pointerDown();
    }
    if (Input::pointerUp() && pressed_) {
        Ref<Button> b = pressed_;
        pressed_.reset();
        b->pointerUp();
        auto* rt = b ? b->gameObject()->getComponent<RectTransform>() : nullptr;
        if (b && rt && b->gameObject()->activeInHierarchy() && b->interactable && rt->contains(Input::pointerPosition()))
            b->click();
    }
}

}  // namespace rs
