/*
 * Copies settings between the store and the sliders, paired by their index in kSettings. Opening
 * the panel only reads; closing it, or calling the bound SoundSensSetting, writes first and then
 * reads back.
 */
#include "menu/sound_setting.h"

#include <array>

#include "core/keys.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace rs {

namespace {
struct SliderSetting {
    const char* key;
    float fallback;  // a key never written
};
// By slider index. Until the menu's first start each reads 0, as every absent float.
constexpr std::array<SliderSetting, 3> kSettings{{{keys::Music, 0.f}, {keys::Sound, 0.f}, {keys::Senstivity, 0.f}}};
}  // namespace

void SoundSetting::onEnable() { showStored(); }

void SoundSetting::onDisable() { SoundSensSetting(); }

// Stops at the shorter of the two lists and skips null sliders, so a partly wired panel still
// shows the rest.
void SoundSetting::showStored() {
    for (size_t i = 0; i < kSettings.size() && i < SoundSettingSliders.size(); ++i)
        if (Slider* s = SoundSettingSliders[i].get())
            s->setValue(storedSetting(kSettings[i].key, kSettings[i].fallback));
}

void SoundSetting::SoundSensSetting() {
    if (SoundSettingSliders.size() < kSettings.size())
        Log::warnOnce("SoundSetting-sliders", "SoundSetting: " + std::to_string(SoundSettingSliders.size()) +
                                                  " sliders, 3 expected; the missing ones are not stored");
    // With two sliders only Music and Sound are written, and Senstivity keeps its stored value. A
    // null slider leaves its key alone too.
    for (size_t i = 0; i < kSettings.size() && i < SoundSettingSliders.size(); ++i)
        if (Slider* s = SoundSettingSliders[i].get()) Prefs::setFloat(kSettings[i].key, s->value);
    showStored();
}

void SoundSetting::bind(ClassBinder<SoundSetting>& b) { b.op("SoundSensSetting", &SoundSetting::SoundSensSetting); }

}  // namespace rs
