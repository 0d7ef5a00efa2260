/*
 * Holds decibel levels for a fixed set of names: SetFloat clamps and never adds a name, and gain
 * turns a level into a linear factor.
 */
#include "engine/audio_mixer.h"

#include <cmath>

namespace rs {

AudioMixer& AudioMixer::main() {
    static AudioMixer m;
    return m;
}

bool AudioMixer::SetFloat(const std::string& name, float dB) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    // NaN fails both range comparisons, so without its own test it would be stored.
    if (std::isnan(dB) || dB < kFloorDb) dB = kFloorDb;
    if (dB > kCeilingDb) dB = kCeilingDb;
    it->second = dB;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& dB) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    dB = it->second;
    return true;
}

// -20 dB gives 10^-1 = 0.1.
float AudioMixer::gain(float dB) { return dB <= kFloorDb ? 0.f : std::pow(10.f, dB / 20.f); }

void AudioMixer::reset() { *this = AudioMixer{}; }

}  // namespace rs
