// On the level-failed panel: each showing plays the fail sound and reports the lost level.
#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class LevelFailEnable : public Behaviour {
public:
    Ref<AudioSource> soundAudioSource;
    AudioClip lvlFail;

    void onEnable() override;
};

}  // namespace rs
