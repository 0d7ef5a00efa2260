#include "player/aim_sensitivity.h"

#include "core/keys.h"
#include "core/settings.h"

namespace rs {

namespace {
constexpr float kAbsent = 0.f;  // as every float never written; also a value that is not a number
}

float sensitivityFactor(float setting) { return 0.25f + 1.5f * boundedSetting(keys::Senstivity, setting, kAbsent); }

float storedSensitivityFactor() { return sensitivityFactor(storedSetting(keys::Senstivity, kAbsent)); }

}  // namespace rs
