// Keeps the scene's music and sound sources at the stored volumes every frame, and stores the
// settings panel's sliders every frame while it is open, so a slider move is heard at once.
#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "menu/sound_setting.h"

namespace rs {

class MusicSoundVolume : public Behaviour {
public:
    static void bind(ClassBinder<MusicSoundVolume>& b);

    Ref<AudioSource> audioSourceMusic;
    Ref<AudioSource> audioSourceSound;
    Ref<SoundSetting> soundSetting;

    void start() override;
    void update() override;

private:
    void applyStoredVolumes();
};

}  // namespace rs
