/*
 * Plays the slide clip once per call, and does nothing while no audio source is set.
 */
#include "menu/panel_sliding_sound.h"

namespace rs {

void PanelSlidingSound::SLiderPanelSound() {
    if (soundAudioSource) soundAudioSource->playOneShot(slidePanel);
}

void PanelSlidingSound::bind(ClassBinder<PanelSlidingSound>& b) {
    b.op("SLiderPanelSound", &PanelSlidingSound::SLiderPanelSound);
}

}  // namespace rs
