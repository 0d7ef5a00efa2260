#include "engine/ui_pointer.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"

namespace rs {

namespace {
bool live(const GameObject* g) { return !g->isPendingDestroy() && g->activeInHierarchy(); }
}  // namespace

UiPointer::Target UiPointer::targetAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* g = it->get();
        if (!live(g)) continue;
        auto* rt = g->getComponent<RectTransform>();
        if (!rt || !rt->contains(p) || !ScrollRect::visibleAt(g, p)) continue;
        if (auto* b = g->getComponent<Button>(); b && b->interactable && b->enabled()) return {.button = b};
        if (auto* s = g->getComponent<Slider>(); s && s->interactable && s->enabled()) return {.slider = s};
        if (auto* s = g->getComponent<Scrollbar>(); s && s->interactable && s->enabled()) return {.scrollbar = s};
    }
    return {};
}

ScrollRect* UiPointer::listAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* g = it->get();
        if (!live(g)) continue;
        auto* sr = g->getComponent<ScrollRect>();
        auto* rt = g->getComponent<RectTransform>();
        if (sr && sr->enabled() && rt && sr->content && sr->scrollbar && sr->scrollbar->interactable &&
            rt->contains(p) && ScrollRect::visibleAt(g, p))
            return sr;
    }
    return nullptr;
}

void UiPointer::wheel(SceneManager& scenes) {
    float notches = Input::scrollDelta();
    if (notches == 0.f) return;
    ScrollRect* list = listAt(scenes, Input::pointerPosition());
    if (!list) return;
    auto* view = list->gameObject()->getComponent<RectTransform>();
    float travel = list->horizontal ? list->content->size.x - view->size.x : list->content->size.y - view->size.y;
    if (travel <= 0.f) return;  // everything is in view already
    Scrollbar& bar = *list->scrollbar;
    bar.setValue(bar.value + notches * kWheelPixels / travel);
}

void UiPointer::dispatch(SceneManager& scenes) {
    glm::vec2 p = Input::pointerPosition();
    if (Input::pointerDown()) {
        Target t = targetAt(scenes, p);
        pressed_ = t.button;
        draggedSlider_ = t.slider;
        draggedBar_ = t.scrollbar;
        if (pressed_) pressed_->pointerDown();
        if (draggedSlider_) draggedSlider_->setValue(draggedSlider_->valueAt(p));
        if (draggedBar_) draggedBar_->setValue(draggedBar_->valueAt(p));
    } else if (Input::pointerHeld() || Input::pointerUp()) {
        // Listeners hear of a drag only when the value moves; where the pointer lifts counts.
        if (draggedSlider_ && draggedSlider_->interactable && live(draggedSlider_->gameObject()))
            if (float v = draggedSlider_->valueAt(p); v != draggedSlider_->value) draggedSlider_->setValue(v);
        if (draggedBar_ && draggedBar_->interactable && live(draggedBar_->gameObject()))
            if (float v = draggedBar_->valueAt(p); v != draggedBar_->value) draggedBar_->setValue(v);
    }
    if (Input::pointerUp()) {
        draggedSlider_.reset();
        draggedBar_.reset();
        if (pressed_) {
            Ref<Button> b = pressed_;
            pressed_.reset();
            b->pointerUp();
            auto* rt = b ? b->gameObject()->getComponent<RectTransform>() : nullptr;
            if (b && rt && b->gameObject()->activeInHierarchy() && b->interactable && rt->contains(p)) b->click();
        }
    }
    wheel(scenes);
}

}  // namespace rs
