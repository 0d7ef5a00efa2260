// On the level-complete panel of every level scene: each showing plays the applause, arranges the
// banner strip and reports the won level for the mode being played.
#pragma once
#include <functional>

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
    // Cannon mode: the panel sits below the cannon classes, so the cannon scene hands over how to
    // read its knock counter's isLevelComp and where its controller's get2xGemsButton is.
    std::function<bool()> cannonLevelComplete;
    std::function<GameObject*()> cannonDoubleRewardButton;

    void onEnable() override;
    void StarsEnable() {}
};

}  // namespace rs
