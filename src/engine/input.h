// Virtual axes and buttons, the primary pointer and keys, fed by the client or the runner.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rs {

// One call of the feeding side, as a recorder keeps it and a replay hands it back. A new way of
// feeding input is a new kind here and its case in Input::feed; recorders carry every kind alike.
struct InputCall {
    enum class Kind : uint8_t { Axis, Button, Key, Pointer, Scroll, Look };
    static constexpr uint8_t kKinds = 6;
    Kind kind = Kind::Axis;
    std::string name;  // axis, button or key; empty for the pointer and the wheel
    // The axis value, the pointer's position, the wheel's notches; for a look, the view's yaw and
    // pitch (degrees, up positive) that the look handler turns it to.
    float x = 0.f, y = 0.f;
    bool held = false;
    bool operator==(const InputCall&) const = default;
};

class Input {
public:
    // The device back key; the desktop's Escape.
    static constexpr const char* kBackKey = "Escape";

    static float getAxis(const std::string& name);
    static bool getButton(const std::string& name);
    static bool getButtonDown(const std::string& name);
    static bool getButtonUp(const std::string& name);
    static bool getKeyDown(const std::string& key);

    // Primary pointer, screen pixels, origin bottom left.
    static glm::vec2 pointerPosition();
    static bool pointerHeld();
    static bool pointerDown();  // pressed this frame
    static bool pointerUp();    // released this frame
    // Mouse-wheel notches this frame; positive scrolls towards a list's end (down or right).
    static float scrollDelta();

    // Feeding side. Each setter is a shorthand for feed().
    static void feed(const InputCall& call);
    // Sees every call fed from now on before it applies (a replay's recorder), and may keep it from
    // the game by answering false (a playback keeps the window's input out); empty for none.
    static void setTap(std::function<bool(const InputCall&)> tap);
    // What is held now, as the calls that would bring a fresh Input there (a recording's start).
    static std::vector<InputCall> heldState();
    static void setAxis(const std::string& name, float value);
    static void setButton(const std::string& name, bool held);
    static void pressKey(const std::string& key);
    static void setPointer(glm::vec2 position, bool held);
    static void addScroll(float notches);
    // Sets the view to an absolute yaw and pitch at once (the runner's aim), through the handler.
    static void setLook(float yawDegrees, float pitchUpDegrees);
    // Turns the view for a look call; empty for none (the call is then only seen by the tap).
    static void setLookHandler(std::function<void(float yaw, float pitchUp)> handler);
    // Called at the start of each frame's input step: clears the "this frame" edges.
    static void beginFrame();
    static void reset();

private:
    static void applyButton(const std::string& name, bool held);
    static void applyPointer(glm::vec2 position, bool held);
    struct State {
        std::map<std::string, float> axes;
        std::set<std::string> held, down, up, keys;
        glm::vec2 pointer{0.f};
        bool pointerHeld = false, pointerDown = false, pointerUp = false;
        float scroll = 0.f;
    };
    static State& s();
};

}  // namespace rs
