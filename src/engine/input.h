// Virtual axes and buttons, the primary pointer and keys, fed by the client or the runner.
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>

namespace rs {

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

    // Feeding side.
    static void setAxis(const std::string& name, float value);
    static void setButton(const std::string& name, bool held);
    static void pressKey(const std::string& key);
    static void setPointer(glm::vec2 position, bool held);
    static void addScroll(float notches);
    // Called at the start of each frame's input step: clears the "this frame" edges.
    static void beginFrame();
    static void reset();

private:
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
