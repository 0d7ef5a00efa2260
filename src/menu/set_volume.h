// Drives the audio mixer's music level ("MusicVol", decibels) from a 0..1 volume: the music
// slider calls it as it moves, and it applies the stored volume once at start.
#pragma once
#include "engine/audio_mixer.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class SetVolume : public Behaviour {
public:
    static void bind(ClassBinder<SetVolume>& b);

    AudioMixer* mixer = &AudioMixer::main();  // lives for the whole program

    void start() override;
    // 20 log10(v) dB: 1 is 0 dB, 0.5 about -6 dB, 0 silence (the mixer's floor).
    void SetLevel(float sliderValue);
};

}  // namespace rs
