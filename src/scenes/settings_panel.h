// The menu's settings panel: music, sound and sensitivity.
#pragma once
#include <functional>

namespace rs {

class GameObject;
class Scene;

// Builds the panel under `canvas`, inactive, named "SettingsPanel". Its Close button hides it and
// then calls onClosed.
GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas, std::function<void()> onClosed);

}  // namespace rs
