// Desktop input as the game's input: the left mouse button (or a touch, which SDL reports as
// the mouse) is the finger, drags turn the view; keys and a game controller feed the named
// inputs of engine/input_actions (the one table of what feeds what). Written only on change, so a
// script's own input in the same frame stands.
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace rs::client {

enum class MouseButton { Left, Right, Other };

class InputMapper {
public:
    // "Mouse X"/"Mouse Y" per reference pixel: with the normal sensitivity a full-width drag turns
    // the view about 290 degrees, fine enough to put a bull's-eye under the sight.
    static constexpr float kDragAxisPerPixel = 0.025f;
    // A stick nearer its middle than this reads as centred (worn sticks never rest at 0).
    static constexpr float kDeadZone = 0.2f;

    void setWindowSize(int width, int height);
    // Window positions and motion in window units, origin top left.
    void mouseButton(MouseButton b, bool down, glm::vec2 windowPos);
    void mouseMotion(glm::vec2 windowPos, glm::vec2 windowDelta);
    // A key by SDL's name for it ("Up", "Return", "W").
    void key(const std::string& name, bool down, bool repeat);
    // A controller button or axis by SDL's game-controller name ("a", "dpup", "rightx");
    // an axis value from -1 to 1 (triggers 0 to 1), y downwards as SDL reports it.
    void padButton(const std::string& name, bool down);
    void padAxis(const std::string& name, float value);
    // Wheel notches, positive away from the user (SDL's sense): the list under the mouse scrolls
    // back towards its start.
    void wheel(float notches);
    void mouseLeft() { inside_ = false; }
    // The mouse over the window with no button held, in reference pixels (hover looks).
    std::optional<glm::vec2> hover() const;
    // Lost focus, or the controller gone: let go of everything held.
    void releaseAll();
    void releasePad();
    // After the frame's events: the drag axes for this frame.
    void endFrame();

private:
    void input(const std::string& device, const std::string& name, bool down, float value);
    void holdButton(const char* action, bool down);
    void writeAxis(const std::string& action);

    int width_ = 1, height_ = 1;
    bool fingerDown_ = false;
    bool inside_ = false;
    glm::vec2 mouse_{0.f};  // window units
    glm::vec2 drag_{0.f};
    bool dragAxesSet_ = false;
    std::set<std::pair<std::string, std::string>> held_;  // device, input
    std::map<std::string, int> buttonHolds_;              // action: inputs holding it
    std::map<std::string, float> keyAxis_, stickAxis_, written_;
};

}  // namespace rs::client
