#include "engine/input_actions.h"

#include <algorithm>
#include <cctype>

#include "engine/input.h"

namespace rs {

const std::vector<InputBinding>& inputBindings() {
    using K = InputBinding::Kind;
    static const std::vector<InputBinding> table = {
        // Keyboard: arrows walk the menus and aim in a level; WASD aim too.
        {"key", "Up", K::Button, action::kNavUp},
        {"key", "Down", K::Button, action::kNavDown},
        {"key", "Left", K::Button, action::kNavLeft},
        {"key", "Right", K::Button, action::kNavRight},
        {"key", "Up", K::Axis, action::kLookY, 0.25f},
        {"key", "Down", K::Axis, action::kLookY, -0.25f},
        {"key", "Left", K::Axis, action::kLookX, -0.25f},
        {"key", "Right", K::Axis, action::kLookX, 0.25f},
        {"key", "W", K::Axis, action::kLookY, 0.25f},
        {"key", "S", K::Axis, action::kLookY, -0.25f},
        {"key", "A", K::Axis, action::kLookX, -0.25f},
        {"key", "D", K::Axis, action::kLookX, 0.25f},
        {"key", "Return", K::Button, action::kSubmit},
        {"key", "Keypad Enter", K::Button, action::kSubmit},
        {"key", "Space", K::Button, action::kFire},
        {"key", "Escape", K::Key, Input::kBackKey},
        {"key", "C", K::Button, "Crouch"},
        {"key", "Left Shift", K::Button, "Fire2"},
        // A replay in the window: P (or Space, as Fire) pauses, the arrows right and left (or . and ,)
        // play faster and slower. Elsewhere nothing reads these keys.
        {"key", "P", K::Key, "P"},
        {"key", "Right", K::Key, "Faster"},
        {"key", ".", K::Key, "Faster"},
        {"key", "Left", K::Key, "Slower"},
        {"key", ",", K::Key, "Slower"},
        // Game controller (SDL's names): the left stick and d-pad walk the menus, A presses,
        // B is back, Start pauses; the right stick aims and the right trigger fires.
        {"pad", "dpup", K::Button, action::kNavUp},
        {"pad", "dpdown", K::Button, action::kNavDown},
        {"pad", "dpleft", K::Button, action::kNavLeft},
        {"pad", "dpright", K::Button, action::kNavRight},
        {"pad", "leftx", K::Stick, action::kNavX, 1.f},
        {"pad", "lefty", K::Stick, action::kNavY, -1.f},  // SDL's y grows downwards
        {"pad", "a", K::Button, action::kSubmit},
        {"pad", "b", K::Key, Input::kBackKey},
        {"pad", "start", K::Key, action::kPause},
        {"pad", "rightx", K::Stick, action::kLookX, 1.f},
        {"pad", "righty", K::Stick, action::kLookY, -1.f},
        {"pad", "righttrigger", K::Stick, action::kFireTrigger, 1.f},
    };
    return table;
}

std::vector<const InputBinding*> bindingsFor(const std::string& device, const std::string& input) {
    auto same = [](const std::string& a, const char* b) {
        std::string bs(b);
        return a.size() == bs.size() && std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    std::vector<const InputBinding*> out;
    for (const InputBinding& b : inputBindings())
        if (same(device, b.device) && same(input, b.input)) out.push_back(&b);
    return out;
}

}  // namespace rs
