#include "menu/set_volume.h"

#include <cmath>
#include <sstream>

#include "core/keys.h"
#include "core/settings.h"
#include "engine/log.h"

namespace rs {

namespace {
constexpr const char* kMusicVol = "MusicVol";
}

// Applied once: on a store that has not had its first start yet (the menu may write it later in
// the same frame) take the first-start volume rather than silence the music for the whole visit.
void SetVolume::start() { SetLevel(storedSetting(keys::Music, 1.f)); }

void SetVolume::SetLevel(float sliderValue) {
    float dB = AudioMixer::kFloorDb;
    if (std::isnan(sliderValue) || sliderValue < 0.f) {
        std::ostringstream line;
        line << "SetVolume: music volume " << sliderValue << " is not a volume; the music is silenced";
        Log::warning(line.str());
    } else if (sliderValue > 0.f) {
        dB = 20.f * std::log10(sliderValue);
    }
    if (!mixer || !mixer->SetFloat(kMusicVol, dB))
        Log::warnOnce("SetVolume-mixer", "SetVolume: no mixer parameter MusicVol");
}

void SetVolume::bind(ClassBinder<SetVolume>& b) { b.op("SetLevel", &SetVolume::SetLevel); }

}  // namespace rs
