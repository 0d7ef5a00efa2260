#include "engine/ui.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/guard.h"

namespace rs {

glm::vec2 RectTransform::screenCenter() const {
    glm::vec2 c = anchoredPosition;
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* r = g->getComponent<RectTransform>()) {
            c += r->anchoredPosition;
            if (!g->parent() || !g->parent()->getComponent<RectTransform>()) break;
        }
    return c;
}

bool RectTransform::contains(glm::vec2 p) const {
    glm::vec2 c = screenCenter();
    return std::abs(p.x - c.x) <= size.x * 0.5f && std::abs(p.y - c.y) <= size.y * 0.5f;
}

namespace {
void fire(Behaviour* b, const std::vector<std::function<void()>>& fns) {
    auto copy = fns;  // a listener may rebuild the list (or the scene)
    for (auto& fn : copy) guarded(b->gameObject()->name, "button listener", fn);
}
}  // namespace

void Button::click() { fire(this, onClick); }
void Button::pointerDown() { fire(this, onPointerDown); }
void Button::pointerUp() { fire(this, onPointerUp); }

void Slider::setValue(float v) {
    value = std::clamp(v, minValue, maxValue);
    for (auto& fn : std::vector(onValueChanged)) fn(value);
}

void Scrollbar::setValue(float v) {
    value = std::clamp(v, 0.f, 1.f);
    for (auto& fn : std::vector(onValueChanged)) fn(value);
}

void ScrollRect::place() {
    auto* view = gameObject()->getComponent<RectTransform>();
    if (!view || !content || !scrollbar) return;
    float v = std::clamp(scrollbar->value, 0.f, 1.f);
    if (horizontal) {
        float travel = std::max(0.f, content->size.x - view->size.x);
        content->anchoredPosition.x = travel * 0.5f - travel * v;
    } else {
        float travel = std::max(0.f, content->size.y - view->size.y);
        content->anchoredPosition.y = -travel * 0.5f + travel * v;
    }
}

bool ScrollRect::visibleAt(const GameObject* obj, glm::vec2 p) {
    for (const GameObject* g = obj->parent(); g; g = g->parent())
        if (g->getComponent<ScrollRect>())
            if (auto* rt = g->getComponent<RectTransform>(); rt && !rt->contains(p)) return false;
    return true;
}

}  // namespace rs
