// Desktop input as the game's input: the left mouse button (or a touch, which SDL reports as
// the mouse) is the finger, drags turn the view, keys are the virtual axes and buttons.
// Written only on change, so a script's own input in the same frame stands.
#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <set>

namespace rs::client {

// P, the arrow keys right and left (and . and ,) press the keys "P", "Faster" and "Slower": a
// replay's pause and speed.
enum class Key { W, A, S, D, Space, C, LeftShift, Escape, P, Faster, Slower, Other };
enum class MouseButton { Left, Right, Other };

class InputMapper {
public:
    // "Mouse X"/"Mouse Y" per reference pixel: with the normal sensitivity a full-width drag turns
    // the view about 290 degrees, fine enough to put a bull's-eye under the sight.
    static constexpr float kDragAxisPerPixel = 0.025f;

    void setWindowSize(int width, int height);
    // Window positions and motion in window units, origin top left.
    void mouseButton(MouseButton b, bool down, glm::vec2 windowPos);
    void mouseMotion(glm::vec2 windowPos, glm::vec2 windowDelta);
    void key(Key k, bool down, bool repeat);
    // Wheel notches, positive away from the user (SDL's sense): the list under the mouse scrolls
    // back towards its start.
    void wheel(float notches);
    void mouseLeft() { inside_ = false; }
    // The mouse over the window with no button held, in reference pixels (hover looks).
    std::optional<glm::vec2> hover() const;
    // Lost focus: let go of everything held.
    void releaseAll();
    // After the frame's events: the drag axes for this frame.
    void endFrame();

private:
    void updateMoveAxes();

    int width_ = 1, height_ = 1;
    bool fingerDown_ = false;
    bool inside_ = false;
    glm::vec2 mouse_{0.f};  // window units
    glm::vec2 drag_{0.f};
    bool dragAxesSet_ = false;
    std::set<Key> held_;
    float horizontal_ = 0.f, vertical_ = 0.f;
};

}  // namespace rs::client
