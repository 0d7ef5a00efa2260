// On the settings panel: shows the stored music, sound and sensitivity values on its three
// sliders when the panel opens, and stores them when it closes.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class SoundSetting : public Behaviour {
public:
    static void bind(ClassBinder<SoundSetting>& b);

    // 0 music, 1 sound, 2 sensitivity; each runs 0..1.
    std::vector<Ref<Slider>> SoundSettingSliders;

    void onEnable() override;
    void onDisable() override;
    // Stores the three sliders, then shows the stored values again.
    void SoundSensSetting();

private:
    void showStored();
};

}  // namespace rs
