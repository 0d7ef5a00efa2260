// Frame step 3's UI half: the primary pointer's down, up and click reach the topmost
// active, interactable button under it; a press on a slider takes hold of it, and while the
// pointer is held the slider's value follows it along the slider.
#pragma once
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class SceneManager;

class UiPointer {
public:
    void dispatch(SceneManager& scenes);
    // The button a pointer at p would press (later objects are drawn over earlier ones).
    static Button* topmostAt(SceneManager& scenes, glm::vec2 p);

private:
    struct Hit {
        Button* button = nullptr;
        Slider* slider = nullptr;
    };
    static Hit hitAt(SceneManager& scenes, glm::vec2 p);
    void follow(glm::vec2 p);

    Ref<Button> pressed_;
    Ref<Slider> dragged_;
};

}  // namespace rs
