/*
 * Records every valid clip it is asked to play and hands it to one listener shared by all sources,
 * while playback itself is only timed on the unscaled clock.
 */
#include "engine/audio.h"

#include "engine/time.h"

namespace rs {

std::function<void(const AudioEvent&)>& AudioSource::sink() {
    static std::function<void(const AudioEvent&)> s;
    return s;
}

void AudioSource::play() {
    if (!clip.valid()) return;
    playing_ = true;
    startedAt_ = Time::unscaledTime();
    played.push_back(clip.name);
    if (sink()) sink()(AudioEvent{clip.name, volume, loop});
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (!c.valid()) return;
    played.push_back(c.name);
    if (sink()) sink()(AudioEvent{c.name, volume * volumeScale, false});
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // A 2-second clip at pitch 2 counts as playing for 1 second; zero or negative pitch is timed
    // as 1.
    return loop || Time::unscaledTime() - startedAt_ < clip.length / (pitch > 0.f ? pitch : 1.f);
}

}  // namespace rs
