// Frame step 3's UI half: the primary pointer's down, up and click reach the topmost active,
// interactable button under it; a press on a slider or scroll bar drags its value while held;
// the mouse wheel scrolls the list under the pointer.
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

    // What a press at p takes: the topmost active object with an interactable button, slider or
    // scroll bar (later objects are drawn over earlier ones); at most one field is set.
    struct Target {
        Button* button = nullptr;
        Slider* slider = nullptr;
        Scrollbar* scrollbar = nullptr;
    };
    static Target targetAt(SceneManager& scenes, glm::vec2 p);
    // The button a pointer at p would press.
    static Button* topmostAt(SceneManager& scenes, glm::vec2 p) { return targetAt(scenes, p).button; }
    // The innermost scrolling list under p with an interactable scroll bar.
    static ScrollRect* listAt(SceneManager& scenes, glm::vec2 p);

private:
    void wheel(SceneManager& scenes);

    Ref<Button> pressed_;
    Ref<Slider> draggedSlider_;
    Ref<Scrollbar> draggedBar_;
};

}  // namespace rs
