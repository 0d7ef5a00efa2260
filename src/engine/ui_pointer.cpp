#include "engine/ui_pointer.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"

namespace rs {

namespace {
bool live(const GameObject* g) { return !g->isPendingDestroy() && g->activeInHierarchy(); }

// A press on g ends at g: a control, interactable or not, or an image that catches presses.
bool catches(const GameObject* g) {
    if (auto* b = g->getComponent<Button>(); b && b->enabled()) return true;
    if (auto* s = g->getComponent<Slider>(); s && s->enabled()) return true;
    if (auto* s = g->getComponent<Scrollbar>(); s && s->enabled()) return true;
    auto* img = g->getComponent<Image>();
    return img && img->enabled() && img->raycastTarget;
}

bool under(const GameObject* g, glm::vec2 p) {
    if (!live(g)) return false;
    auto* rt = g->getComponent<RectTransform>();
    return rt && rt->contains(p) && ScrollRect::visibleAt(g, p);
}

// A list the wheel can move, with its viewport under p.
ScrollRect* scrollableAt(const GameObject* g, glm::vec2 p) {
    auto* sr = g->getComponent<ScrollRect>();
    if (sr && sr->enabled() && sr->content && sr->scrollbar && sr->scrollbar->interactable && under(g, p)) return sr;
    return nullptr;
}

// The topmost object under p that a press ends at (later objects are drawn over earlier ones).
// The hidden ones (most of a scene: every stand but one) are passed over before their components are looked at.
GameObject* catcherAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
        if (GameObject* g = it->get(); under(g, p) && catches(g)) return g;  // most objects have no rect
    return nullptr;
}
}  // namespace

UiPointer::Target UiPointer::targetAt(SceneManager& scenes, glm::vec2 p) {
    GameObject* g = catcherAt(scenes, p);
    if (!g) return {};
    if (auto* b = g->getComponent<Button>(); b && b->interactable && b->enabled()) return {.button = b};
    if (auto* s = g->getComponent<Slider>(); s && s->interactable && s->enabled()) return {.slider = s};
    if (auto* s = g->getComponent<Scrollbar>(); s && s->interactable && s->enabled()) return {.scrollbar = s};
    return {};  // a locked control or a panel: the press stops there
}

ScrollRect* UiPointer::listAt(SceneManager& scenes, glm::vec2 p) {
    const auto& objs = scenes.active().objects();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* g = it->get();
        if (ScrollRect* sr = scrollableAt(g, p)) return sr;
        if (!under(g, p) || !catches(g)) continue;
        // Whatever takes the press keeps the wheel too, unless it lies in a list (a level button).
        for (GameObject* up = g->parent(); up; up = up->parent())
            if (ScrollRect* sr = scrollableAt(up, p)) return sr;
        return nullptr;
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
