#include "player/aim_sensitivity.h"

#include "core/keys.h"
#include "core/settings.h"

namespace rs {

namespace {
constexpr float kMiddle = 0.5f;
}

float sensitivityFactor(float setting) { return 0.25f + 1.5f * boundedSetting(keys::Senstivity, setting, kMiddle); }

float storedSensitivityFactor() { return sensitivityFactor(storedSetting(keys::Senstivity, kMiddle)); }

}  // namespace rs
