// Frame step 3's UI half: the primary pointer's down, up and click reach the topmost element
// under it that catches presses (a control, or a panel whose image is a raycast target); a press
// on a slider or scroll bar drags its value while held; the mouse wheel scrolls the list under the
// pointer. A panel, or a control that is not interactable, keeps the press from what it covers.
#pragma once
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class SceneManager;
class GameObject;

class UiPointer {
public:
    // A wheel notch moves a list by this many reference pixels.
    static constexpr float kWheelPixels = 150.f;

    void dispatch(SceneManager& scenes);

    // What a press at p takes: the button, slider or scroll bar of the topmost active object that
    // catches presses (later objects are drawn over earlier ones), if it is interactable; at most
    // one field is set, none when a panel or a locked control is on top.
    struct Target {
        Button* button = nullptr;
        Slider* slider = nullptr;
        Scrollbar* scrollbar = nullptr;
    };
    static Target targetAt(SceneManager& scenes, glm::vec2 p);
    // The button a pointer at p would press.
    static Button* topmostAt(SceneManager& scenes, glm::vec2 p) { return targetAt(scenes, p).button; }
    // The innermost scrolling list under p with an interactable scroll bar, unless something that
    // catches presses covers it there.
    static ScrollRect* listAt(SceneManager& scenes, glm::vec2 p);

private:
    void wheel(SceneManager& scenes);

    Ref<Button> pressed_;
    Ref<Slider> draggedSlider_;
    Ref<Scrollbar> draggedBar_;
};

}  // namespace rs
