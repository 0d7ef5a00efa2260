// The settings panel part: music, sound and sensitivity sliders that are stored and heard live.
#pragma once
#include <functional>

#include "engine/scene.h"

namespace rs {

// Returns the panel ("SettingsPanel", built hidden) under `canvas`; its "Close" button hides it
// and then calls `onClosed`. Also puts the always-active "SettingsAudio" object under the canvas:
// the music and sound sources that follow the stored volumes and the mixer's music level.
GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas, std::function<void()> onClosed);

}  // namespace rs
