// On the level-complete panel: each showing plays the applause, arranges the banner strip and
// reports the won level for the mode being played.
#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class LevelCompEnable : public Behaviour {
public:
    Ref<AudioSource> soundAudioSource;
    AudioClip audiance;
    Ref<GameObject> dragToHand;
    Ref<GameObject> bannerAdBar;

    void onEnable() override;
    void StarsEnable() {}
};

}  // namespace rs
