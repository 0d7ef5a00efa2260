/*
 * Works out where elements lie on the screen, turns points on sliders and scroll bars into values,
 * and moves and clips the content of lists. A scroll bar and its list depend on each other: the
 * bar sizes its handle from the list, and the list places its content from the bar's value.
 * Setting that value does not move the content by itself; place does, run from start and
 * lateUpdate.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/guard.h"

namespace rs {

glm::vec2 RectTransform::screenCenter() const {
    glm::vec2 c = anchor + anchoredPosition;
    // Parents without a rectangle are passed over until the first one that has it; from there the
    // sum stops at the first gap. An element at (10, 0) in a panel at (960, 540) ends up at (970,
    // 540).
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* r = g->getComponent<RectTransform>()) {
            c += r->anchor + r->anchoredPosition;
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
    // minValue must not exceed maxValue, or std::clamp has no defined result. Listeners are called
    // even when the value stays the same.
    value = std::clamp(v, minValue, maxValue);
    for (auto& fn : std::vector(onValueChanged)) fn(value);
}

void Scrollbar::setValue(float v) {
    value = std::clamp(v, 0.f, 1.f);
    for (auto& fn : std::vector(onValueChanged)) fn(value);
}

Track Track::of(glm::vec2 centre, glm::vec2 size, bool topDown) {
    Track t;
    // A square counts as lying, and topDown then has no effect.
    bool upright = size.y > size.x;
    t.length = upright ? size.y : size.x;
    t.thickness = upright ? size.x : size.y;
    t.axis = !upright ? glm::vec2(1, 0) : topDown ? glm::vec2(0, -1) : glm::vec2(0, 1);
    // Half a length back from the centre: a lying track 200 long centred at x 500 starts at x 400.
    t.start = centre - t.axis * (t.length * 0.5f);
    return t;
}

float Track::along(glm::vec2 p) const {
    if (length <= 0.f) return 0.f;
    return std::clamp(glm::dot(p - start, axis) / length, 0.f, 1.f);
}

Track Slider::track() const {
    auto* rt = gameObject()->getComponent<RectTransform>();
    // Without a rectangle the default track has length 0, so valueAt gives minValue.
    return rt ? Track::of(rt->screenCenter(), rt->size, false) : Track{};
}

float Slider::valueAt(glm::vec2 p) const { return minValue + (maxValue - minValue) * track().along(p); }

float Scrollbar::handleShare() const {
    constexpr float kDefault = 0.2f, kSmallest = 0.05f;
    ScrollRect* list = ScrollRect::of(*this);
    auto* view = list ? list->gameObject()->getComponent<RectTransform>() : nullptr;
    if (!view || !list->content) return kDefault;
    float seen = list->horizontal ? view->size.x : view->size.y;
    float whole = list->horizontal ? list->content->size.x : list->content->size.y;
    // A view of 300 over content of 1200 gives 0.25; content of 12000 would give 0.025 and is held
    // at 0.05; content that fits gives a full handle.
    return whole > seen && whole > 0.f ? std::max(kSmallest, seen / whole) : 1.f;
}

Track Scrollbar::track() const {
    auto* rt = gameObject()->getComponent<RectTransform>();
    return rt ? Track::of(rt->screenCenter(), rt->size, true) : Track{};
}

float Scrollbar::valueAt(glm::vec2 p) const {
    Track t = track();
    // The handle's middle can only cover the track less one handle: with length 400 and handle
    // 100, a point 200 along gives (200 - 50) / 300 = 0.5.
    float handle = t.length * handleShare(), travel = t.length - handle;
    if (travel <= 0.f) return 0.f;
    return std::clamp((glm::dot(p - t.start, t.axis) - handle * 0.5f) / travel, 0.f, 1.f);
}

ScrollRect* ScrollRect::of(const Scrollbar& bar) {
    // Only ancestors are searched, so a bar has to sit below the list that names it.
    for (GameObject* g = bar.gameObject()->parent(); g; g = g->parent())
        if (auto* sr = g->getComponent<ScrollRect>(); sr && sr->scrollbar.get() == &bar) return sr;
    return nullptr;
}

void ScrollRect::place() {
    auto* view = gameObject()->getComponent<RectTransform>();
    if (!view || !content || !scrollbar) return;
    float v = std::clamp(scrollbar->value, 0.f, 1.f);
    if (horizontal) {
        float travel = std::max(0.f, content->size.x - view->size.x);
        // Content of 1000 in a view of 400 has a travel of 600: x runs from 300 at value 0 to -300
        // at value 1.
        content->anchoredPosition.x = travel * 0.5f - travel * v;
    } else {
        float travel = std::max(0.f, content->size.y - view->size.y);
        // The signs are reversed because y points up: value 0 puts the content lowest, with its
        // top in view, and larger values raise it.
        content->anchoredPosition.y = -travel * 0.5f + travel * v;
    }
}

namespace {
// Calls fn with the viewport of every list whose content holds obj.
template <class F>
void forEachClippingList(const GameObject* obj, F fn) {
    // The walk goes on after a hit, as lists may be nested and each one clips.
    for (const GameObject* g = obj->parent(); g; g = g->parent()) {
        auto* sr = g->getComponent<ScrollRect>();
        if (!sr || !sr->content) continue;
        // Clipped only when the path from obj up to the list passes through its content.
        for (const GameObject* c = obj; c != g; c = c->parent())
            if (c == sr->content->gameObject()) {
                if (auto* rt = g->getComponent<RectTransform>()) fn(*rt);
                break;
            }
    }
}
}  // namespace

bool ScrollRect::visibleAt(const GameObject* obj, glm::vec2 p) {
    bool visible = true;
    forEachClippingList(obj, [&](const RectTransform& view) { visible = visible && view.contains(p); });
    return visible;
}

bool ScrollRect::clipOf(const GameObject* obj, glm::vec2& lo, glm::vec2& hi) {
    bool any = false;
    forEachClippingList(obj, [&](const RectTransform& view) {
        glm::vec2 c = view.screenCenter(), l = c - view.size * 0.5f, h = c + view.size * 0.5f;
        // The first viewport sets the corners and later ones narrow them: x 0 to 100 and 60 to 200
        // leave 60 to 100. Viewports that do not overlap leave lo beyond hi.
        lo = any ? glm::max(lo, l) : l;
        hi = any ? glm::min(hi, h) : h;
        any = true;
    });
    return any;
}

}  // namespace rs
