// Frame step 3's UI half: the primary pointer's down, up and click reach the topmost
// active, interactable button under it.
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
    Ref<Button> pressed_;
};

}  // namespace rs
