// A bare settings panel: the sliders come with the sound settings.
#include "scenes/settings_panel.h"

#include "engine/ref.h"
#include "scenes/scene_kit.h"

namespace rs {

GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas, std::function<void()> onClosed) {
    GameObject* panel = kit::panel(scene, canvas, {.name = "SettingsPanel", .size = {1000, 700}});
    kit::text(scene, panel, {.name = "Title", .pos = {0, 260}, .text = "Settings", .fontSize = 56});
    Ref<GameObject> self(panel);
    kit::button(scene, panel, {.name = "Close", .pos = {0, -260}, .label = "Close"}, [self, onClosed] {
        if (self) self->setActive(false);
        if (onClosed) onClosed();
    });
    return panel;
}

}  // namespace rs
