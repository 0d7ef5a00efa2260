// The swish a panel makes as it slides in or out.
#pragma once
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"

namespace rs {

class PanelSlidingSound : public Behaviour {
public:
    static void bind(ClassBinder<PanelSlidingSound>& b);

    Ref<AudioSource> soundAudioSource;
    AudioClip slidePanel;

    // Plays on top of whatever the source plays.
    void SLiderPanelSound();
};

}  // namespace rs
