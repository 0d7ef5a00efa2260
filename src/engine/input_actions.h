// The game's named inputs, and the one table that says which device input feeds which of them.
// The window looks its SDL key and controller names up here; the runner's `key` and `pad` do too.
#pragma once
#include <string>
#include <vector>

namespace rs {

namespace action {
// Buttons (held while the input is held).
inline constexpr const char* kNavUp = "NavUp";
inline constexpr const char* kNavDown = "NavDown";
inline constexpr const char* kNavLeft = "NavLeft";
inline constexpr const char* kNavRight = "NavRight";
inline constexpr const char* kSubmit = "Submit";
inline constexpr const char* kFire = "Fire";
// Axes, -1..1 with y up: the left stick steers the focus and the cannon's tap point, the right
// stick (or the aiming keys) turns the view; the fire trigger 0..1.
inline constexpr const char* kNavX = "NavX";
inline constexpr const char* kNavY = "NavY";
inline constexpr const char* kLookX = "LookX";
inline constexpr const char* kLookY = "LookY";
inline constexpr const char* kFireTrigger = "FireTrigger";
// Keys (a press): the back key is Input::kBackKey; Pause opens a level's pause panel.
inline constexpr const char* kPause = "Pause";
}  // namespace action

// A stick held all the way turns the view as a drag of this many "Mouse X" units a second.
inline constexpr float kLookAxisPerSecond = 12.f;

struct InputBinding {
    enum class Kind {
        Button,  // Input::setButton(action) while held
        Key,     // Input::pressKey(action) on the press
        Axis,    // adds `scale` to the axis while held (keys)
        Stick,   // the analogue value times `scale` (sticks, triggers)
    };
    const char* device;  // "key" (SDL key names) or "pad" (SDL game-controller names)
    const char* input;
    Kind kind;
    const char* action;
    float scale = 1.f;
};

// Every row, in the order the README's table lists them.
const std::vector<InputBinding>& inputBindings();
// The rows for one device input; names compare without regard to case.
std::vector<const InputBinding*> bindingsFor(const std::string& device, const std::string& input);

}  // namespace rs
