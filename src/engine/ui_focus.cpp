#include "engine/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"

namespace rs {

namespace {
bool live(const GameObject* g) { return g && !g->isPendingDestroy() && g->activeInHierarchy(); }

Button* focusableButton(GameObject* g) {
    auto* b = g->getComponent<Button>();
    return b && b->enabled() && b->interactable && b->focusable ? b : nullptr;
}
Slider* focusableSlider(GameObject* g) {
    auto* s = g->getComponent<Slider>();
    return s && s->enabled() && s->interactable && s->focusable ? s : nullptr;
}

glm::vec2 centreOf(const GameObject* g) {
    auto* rt = g->getComponent<RectTransform>();
    return rt ? rt->screenCenter() : glm::vec2(0.f);
}

// The scrolling list whose content holds g, if any (the innermost).
ScrollRect* listHolding(const GameObject* g) {
    for (const GameObject* up = g->parent(); up; up = up->parent()) {
        auto* sr = up->getComponent<ScrollRect>();
        if (!sr || !sr->content) continue;
        for (const GameObject* c = g; c != up; c = c->parent())
            if (c == sr->content->gameObject()) return sr;
    }
    return nullptr;
}

// Moves the list so that g's rectangle lies inside its viewport.
void scrollIntoView(GameObject* g) {
    ScrollRect* sr = listHolding(g);
    if (!sr || !sr->scrollbar || !sr->scrollbar->interactable) return;
    auto* view = sr->gameObject()->getComponent<RectTransform>();
    auto* rt = g->getComponent<RectTransform>();
    if (!view || !rt) return;
    glm::vec2 c = rt->screenCenter(), v = view->screenCenter();
    int axis = sr->horizontal ? 0 : 1;
    float travel = sr->content->size[axis] - view->size[axis];
    if (travel <= 0.f) return;
    float half = std::max(0.f, (view->size[axis] - rt->size[axis]) * 0.5f);
    float lo = v[axis] - half, hi = v[axis] + half;
    // Horizontally a larger value moves the content left; upright it moves it up.
    float shift = c[axis] > hi ? c[axis] - hi : c[axis] < lo ? c[axis] - lo : 0.f;
    if (shift == 0.f) return;
    float dv = sr->horizontal ? shift / travel : -shift / travel;
    sr->scrollbar->setValue(std::clamp(sr->scrollbar->value + dv, 0.f, 1.f));
    sr->place();
}
}  // namespace

bool UiFocus::reachable(SceneManager& scenes, GameObject* g) {
    if (!live(g)) return false;
    Button* b = focusableButton(g);
    Slider* s = b ? nullptr : focusableSlider(g);
    if (!b && !s) return false;
    glm::vec2 c = centreOf(g);
    glm::vec2 lo, hi;
    if (ScrollRect::clipOf(g, lo, hi) && (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y)) {
        // Scrolled out of view: it counts while a press could reach its list.
        ScrollRect* sr = listHolding(g);
        auto* view = sr ? sr->gameObject()->getComponent<RectTransform>() : nullptr;
        return view && UiPointer::listAt(scenes, view->screenCenter()) == sr;
    }
    UiPointer::Target t = UiPointer::targetAt(scenes, c);
    return b ? t.button == b : t.slider == s;
}

std::vector<GameObject*> UiFocus::candidates(SceneManager& scenes) {
    std::vector<GameObject*> out;
    for (auto& o : scenes.active().objects())
        if (reachable(scenes, o.get())) out.push_back(o.get());
    return out;
}

GameObject* UiFocus::nearestToward(const std::vector<GameObject*>& among, const GameObject* from, glm::vec2 dir) {
    glm::vec2 c = centreOf(from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* g : among) {
        if (g == from) continue;
        glm::vec2 d = centreOf(g) - c;
        float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1.f) continue;
        float aside = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats nearer but far to the side.
        float score = ahead + 2.f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = g;
        }
    }
    return best;
}

// With nothing focused: the control nearest the middle of the screen (a panel's own buttons).
GameObject* UiFocus::firstChoice(const std::vector<GameObject*>& among) {
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (GameObject* g : among) {
        glm::vec2 d = centreOf(g) - glm::vec2(960.f, 540.f);
        float dist = d.x * d.x + d.y * d.y;
        if (dist < bestD) {
            bestD = dist;
            best = g;
        }
    }
    return best;
}

UiFocus::Dir UiFocus::wantedStep() {
    static constexpr struct {
        const char* button;
        Dir dir;
    } kButtons[] = {{action::kNavUp, Dir::Up},
                    {action::kNavDown, Dir::Down},
                    {action::kNavLeft, Dir::Left},
                    {action::kNavRight, Dir::Right}};
    // A press this frame always steps, even when let go again within the frame.
    for (const auto& b : kButtons)
        if (Input::getButtonDown(b.button)) {
            held_ = b.dir;
            repeatIn_ = kRepeatDelay;
            return b.dir;
        }
    Dir now = Dir::None;
    for (const auto& b : kButtons)
        if (now == Dir::None && Input::getButton(b.button)) now = b.dir;
    float x = Input::getAxis(action::kNavX), y = Input::getAxis(action::kNavY);
    if (now == Dir::None && std::max(std::abs(x), std::abs(y)) >= kStickThreshold) {
        if (std::abs(x) > std::abs(y))
            now = x > 0 ? Dir::Right : Dir::Left;
        else
            now = y > 0 ? Dir::Up : Dir::Down;
    }
    if (now != held_) {
        held_ = now;
        repeatIn_ = kRepeatDelay;
        return now;
    }
    if (now == Dir::None) return Dir::None;
    repeatIn_ -= Time::unscaledDeltaTime();
    if (repeatIn_ > 0.f) return Dir::None;
    repeatIn_ += kRepeatEvery;
    return now;
}

void UiFocus::step(SceneManager& scenes, Dir d) {
    glm::vec2 dir(d == Dir::Left    ? -1.f
                  : d == Dir::Right ? 1.f
                                    : 0.f,
                  d == Dir::Down ? -1.f
                  : d == Dir::Up ? 1.f
                                 : 0.f);
    if (Slider* s = focusableSlider(focus_.get())) {
        Track t = s->track();
        float along = t.axis.x * dir.x + t.axis.y * dir.y;
        if (std::abs(along) > 0.7f) {
            float stepBy = (s->maxValue - s->minValue) / static_cast<float>(kSliderSteps);
            s->setValue(std::clamp(s->value + (along > 0 ? stepBy : -stepBy), s->minValue, s->maxValue));
            return;
        }
    }
    if (GameObject* next = nearestToward(candidates(scenes), focus_.get(), dir)) {
        focus_ = next;
        scrollIntoView(next);
    }
}

void UiFocus::submit() {
    Button* b = focusableButton(focus_.get());
    if (!b) return;
    Ref<Button> keep(b);
    b->pointerDown();
    if (keep) keep->pointerUp();
    if (keep && keep->interactable && live(keep->gameObject())) keep->click();
}

size_t UiFocus::signature(SceneManager& scenes) {
    size_t h = 1469598103934665603ull;
    auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ull; };
    for (auto& o : scenes.active().objects()) {
        GameObject* g = o.get();
        auto* b = g->getComponent<Button>();
        auto* s = g->getComponent<Slider>();
        auto* img = g->getComponent<Image>();
        bool blocks = img && img->enabled() && img->raycastTarget;
        if ((!b && !s && !blocks && !g->getComponent<Scrollbar>()) || !live(g)) continue;
        mix(std::hash<const void*>{}(g));
        mix((b && b->interactable && b->enabled() ? 1u : 0u) | (s && s->interactable && s->enabled() ? 2u : 0u) |
            (blocks ? 4u : 0u));
    }
    return h;
}

// The controls that became reachable since the last frame inside a container the focus is not in
// (a panel that opened over part of the screen), the one nearest the middle; null when none.
GameObject* UiFocus::newlyOpened(const std::vector<GameObject*>& now) const {
    std::vector<GameObject*> fresh;
    for (GameObject* g : now)
        if (std::none_of(last_.begin(), last_.end(), [g](const Ref<GameObject>& r) { return r.get() == g; }))
            fresh.push_back(g);
    if (fresh.empty() || last_.empty()) return nullptr;
    std::vector<GameObject*> opened;
    for (GameObject* g : fresh) {
        // The child of the lowest shared ancestor on g's side: g itself when it stands beside the focus.
        const GameObject* side = g;
        for (const GameObject* up = g->parent(); up; up = up->parent()) {
            bool shared = false;
            for (const GameObject* f = focus_.get(); f && !shared; f = f->parent()) shared = f == up;
            if (shared) break;
            side = up;
        }
        if (side != g) opened.push_back(g);
    }
    return firstChoice(opened);
}

void UiFocus::dispatch(SceneManager& scenes) {
    // The mouse (or a finger) moving takes over from the keys.
    glm::vec2 p = Input::pointerPosition();
    if (Input::pointerDown() || (pointerSeen_ && p != lastPointer_)) shown_ = false;
    pointerSeen_ = true;
    lastPointer_ = p;

    Dir d = wantedStep();
    bool press = Input::getButtonDown(action::kSubmit);
    if (d == Dir::None && !press && !shown_) {
        last_.clear();
        return;
    }
    // The candidates cost a press test each: worked out again only when something that takes or
    // stops presses came, went or changed, or a key asks.
    size_t sig = signature(scenes);
    bool changed = sig != signature_;
    signature_ = sig;
    if (shown_ && !changed && d == Dir::None && !press) return;
    std::vector<GameObject*> now = candidates(scenes);
    bool valid = focus_ && std::find(now.begin(), now.end(), focus_.get()) != now.end();
    GameObject* opened = shown_ && valid ? newlyOpened(now) : nullptr;
    last_.assign(now.begin(), now.end());
    if (opened) {
        // A panel came up beside the focus: the focus goes into it.
        focus_ = opened;
        return;
    }
    if (!valid) {
        focus_.reset();
        if (GameObject* g = firstChoice(now)) {
            focus_ = g;
            scrollIntoView(g);
        }
    }
    if (!shown_) {
        // The first press only shows where the focus is.
        shown_ = true;
        return;
    }
    if (!valid) return;  // the focus has just moved to a new panel: it shows first
    if (d != Dir::None) step(scenes, d);
    if (press) submit();
}

}  // namespace rs
