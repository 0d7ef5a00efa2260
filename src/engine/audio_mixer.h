// The audio mixer's exposed parameters, in decibels. The client applies "MusicVol" to its music
// channel; a level at or below the floor is silence.
#pragma once
#include <map>
#include <string>

namespace rs {

class AudioMixer {
public:
    static constexpr float kFloorDb = -80.f;
    static constexpr float kCeilingDb = 20.f;

    static AudioMixer& main();

    // Clamped to [kFloorDb, kCeilingDb]; minus infinity and NaN read as the floor. False for a
    // name the mixer does not expose.
    bool SetFloat(const std::string& name, float dB);
    bool GetFloat(const std::string& name, float& dB) const;
    // The linear gain a level stands for: 0 at the floor, 1 at 0 dB.
    static float gain(float dB);
    void reset();

private:
    std::map<std::string, float> params_{{"MusicVol", 0.f}};
};

}  // namespace rs
