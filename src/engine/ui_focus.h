// Frame step 3's other UI half: the keyboard's and controller's focus. A direction (NavUp ...
// buttons, or the NavX/NavY stick past half way, repeating while held) moves it to the nearest
// control that way on the screen, among those a press on their centre would reach (UiPointer's
// rule: a panel over a control keeps the focus from it too); on a slider, along its track, it
// moves the value a tenth. Submit presses the focused button. A list scrolls to show the control
// the focus lands on. Pointer movement hides the ring; the next direction or Submit only shows it.
#pragma once
#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ref.h"

namespace rs {

class SceneManager;
class GameObject;

class UiFocus {
public:
    static constexpr float kStickThreshold = 0.5f;
    static constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.12f;  // real seconds
    static constexpr int kSliderSteps = 10;

    void dispatch(SceneManager& scenes);

    // The focused control while the ring shows, else null.
    GameObject* shownFocus() const { return shown_ ? focus_.get() : nullptr; }
    bool shown() const { return shown_; }

    // Every live, interactable, focusable button and slider the focus may land on now.
    static std::vector<GameObject*> candidates(SceneManager& scenes);
    static bool reachable(SceneManager& scenes, GameObject* g);
    // The nearest candidate from `from` in direction `dir` (unit, screen axes), or null.
    static GameObject* nearestToward(const std::vector<GameObject*>& among, const GameObject* from, glm::vec2 dir);

private:
    enum class Dir { None, Up, Down, Left, Right };
    Dir wantedStep();
    void step(SceneManager& scenes, Dir d);
    void submit();
    static GameObject* firstChoice(const std::vector<GameObject*>& among);
    GameObject* newlyOpened(const std::vector<GameObject*>& now) const;
    // A digest of what takes or stops presses in the open scene.
    static size_t signature(SceneManager& scenes);

    Ref<GameObject> focus_;
    size_t signature_ = 0;
    std::vector<Ref<GameObject>> last_;  // the candidates of the last frame the ring showed
    bool shown_ = false;
    bool pointerSeen_ = false;
    glm::vec2 lastPointer_{0.f};
    Dir held_ = Dir::None;
    float repeatIn_ = 0.f;
};

}  // namespace rs
