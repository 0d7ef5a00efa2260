/*
 * Copies the stored sound volume to the audio source on its own object at start, warning if there
 * is none; a key never written gives volume 0.
 */
#include "menu/sound_setting_game_play.h"

#include "core/keys.h"
#include "core/settings.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace rs {

void SoundSettingGamePlay::start() {
    auto* source = gameObject()->getComponent<AudioSource>();
    if (!source) {
        Log::warning("SoundSettingGamePlay on " + gameObject()->name + " has no audio source");
        return;
    }
    source->volume = storedSetting(keys::Sound, 0.f);
}

void SoundSettingGamePlay::bind(ClassBinder<SoundSettingGamePlay>&) {}

}  // namespace rs
