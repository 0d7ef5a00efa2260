// UI model: elements under a canvas. A panel is an object; shown = active.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

// Rectangle in reference pixels (1920 x 1080, origin bottom left), relative to the parent's centre.
class RectTransform final : public Behaviour {
public:
    // Where anchoredPosition (0, 0) puts the centre, from the parent's centre: the element's own
    // place, so that moving it by anchoredPosition and back to (0, 0) returns it there.
    glm::vec2 anchor{0.f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 size{100.f, 100.f};
    // Centre on the reference screen, through the parents' rectangles.
    glm::vec2 screenCenter() const;
    bool contains(glm::vec2 screenPoint) const;
};

class Canvas : public Behaviour {
public:
    int sortOrder = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color white() { return {1, 1, 1, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    bool operator==(const Color&) const = default;
};

class Image final : public Behaviour {
public:
    std::string sprite;
    Color color;
    float fillAmount = 1.f;
    bool filled = false;  // drawn as a fill (bars, dials)
    // Catches presses: a panel's background keeps them from the buttons it covers.
    bool raycastTarget = false;
};

class RawImage : public Behaviour {
public:
    std::string texture;
    Color color;
};

class Text final : public Behaviour {
public:
    std::string text;
    Color color;
    int fontSize = 36;
};

class Button final : public Behaviour {
public:
    bool interactable = true;
    // The keyboard's and controller's focus may land here (not on a hold-to-fire area).
    bool focusable = true;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void click();
    void pointerDown();
    void pointerUp();
};

// The track of a slider or scroll bar: along its rectangle's longer side. Value 0 sits at the left;
// on an upright track at the bottom, or at the top when it runs top down (a list's scroll bar,
// whose 0 is the list's top).
struct Track {
    glm::vec2 start{0.f};
    glm::vec2 axis{1.f, 0.f};  // unit, towards value 1
    float length = 0.f, thickness = 0.f;
    static Track of(glm::vec2 centre, glm::vec2 size, bool topDown);
    // Share 0..1 along the track of the point's projection.
    float along(glm::vec2 p) const;
    glm::vec2 at(float share) const { return start + axis * (length * share); }
};

class Slider final : public Behaviour {
public:
    float minValue = 0.f, maxValue = 1.f;
    float value = 0.f;
    bool interactable = true;
    bool focusable = true;
    std::vector<std::function<void(float)>> onValueChanged;
    void setValue(float v);
    Track track() const;
    // The value under p along the track.
    float valueAt(glm::vec2 p) const;
};

class Scrollbar final : public Behaviour {
public:
    float value = 0.f;
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;
    void setValue(float v);
    // The handle's share of the track: the visible share of the list it scrolls, else a fifth.
    float handleShare() const;
    Track track() const;
    // The value that puts the handle's middle under p.
    float valueAt(glm::vec2 p) const;
};

// A list that scrolls: its `content` moves inside the viewport (this object's rectangle) as the
// scroll bar goes from 0 (start: left or top) to 1 (end). What lies outside the viewport is
// neither drawn nor pressed.
class ScrollRect final : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<Scrollbar> scrollbar;
    bool horizontal = true;
    void start() override { place(); }
    void lateUpdate() override { place(); }
    // Content offset from the scroll value.
    void place();
    // False when p lies outside the viewport of a scrolling list whose content holds `obj`
    // (the list's own scroll bar sits outside its viewport and is not clipped).
    static bool visibleAt(const GameObject* obj, glm::vec2 p);
    // The intersection of those viewports, as lower-left and upper-right corners; false when no
    // list clips `obj`.
    static bool clipOf(const GameObject* obj, glm::vec2& lo, glm::vec2& hi);
    // The list the scroll bar belongs to, if any (a list names its bar).
    static ScrollRect* of(const Scrollbar& bar);
};

}  // namespace rs
