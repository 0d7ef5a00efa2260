#include "engine/ui_pointer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"

namespace rs {

UiPointer::Hit UiPointer::hitAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* g = it->get();
        if (g->isPendingDestroy() || !g->activeInHierarchy()) continue;
        auto* rt = g->getComponent<RectTransform>();
        if (!rt || !rt->contains(p) || !ScrollRect::visibleAt(g, p)) continue;
        if (auto* b = g->getComponent<Button>(); b && b->interactable && b->enabled()) return {.button = b};
        if (auto* s = g->getComponent<Slider>(); s && s->interactable && s->enabled()) return {.slider = s};
    }
    return {};
}

Button* UiPointer::topmostAt(SceneManager& scenes, glm::vec2 p) { return hitAt(scenes, p).button; }

void UiPointer::follow(glm::vec2 p) {
    auto* rt = dragged_ ? dragged_->gameObject()->getComponent<RectTransform>() : nullptr;
    if (!rt || rt->size.x <= 0.f || !dragged_->gameObject()->activeInHierarchy()) return;
    float along = std::clamp((p.x - (rt->screenCenter().x - rt->size.x * 0.5f)) / rt->size.x, 0.f, 1.f);
    float v = dragged_->minValue + along * (dragged_->maxValue - dragged_->minValue);
    if (v != dragged_->value) dragged_->setValue(v);
}

void UiPointer::dispatch(SceneManager& scenes) {
    if (Input::pointerDown()) {
        Hit hit = hitAt(scenes, Input::pointerPosition());
        pressed_ = hit.button;
        dragged_ = hit.slider;
        if (pressed_) pressed_->pointerDown();
    }
    if (dragged_ && (Input::pointerHeld() || Input::pointerUp())) follow(Input::pointerPosition());
    if (Input::pointerUp()) dragged_.reset();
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
