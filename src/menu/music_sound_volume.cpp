#include "menu/music_sound_volume.h"

#include "core/keys.h"
#include "core/settings.h"
#include "engine/game_object.h"

namespace rs {

void MusicSoundVolume::start() { applyStoredVolumes(); }

void MusicSoundVolume::update() {
    // Store first, then apply: the sources take a slider's move in the frame it happens.
    if (soundSetting && soundSetting->gameObject()->activeInHierarchy()) soundSetting->SoundSensSetting();
    applyStoredVolumes();
}

void MusicSoundVolume::applyStoredVolumes() {
    if (audioSourceMusic) audioSourceMusic->volume = storedSetting(keys::Music, 0.f);
    if (audioSourceSound) audioSourceSound->volume = storedSetting(keys::Sound, 0.f);
}

void MusicSoundVolume::bind(ClassBinder<MusicSoundVolume>&) {}

}  // namespace rs
