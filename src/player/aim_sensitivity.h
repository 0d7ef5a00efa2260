// What the settings panel's sensitivity slider does to the aim: it scales the drag sensitivities
// of the body and the camera when they start.
#pragma once

namespace rs {

// 0.25 at the slider's 0, 1 at its middle 0.5 (the first-start value), 1.75 at 1.
float sensitivityFactor(float setting);
// The factor for the stored "Senstivity", bounded to 0..1. A store that never had its menu's first
// start reads 0.0, as every absent float: the slowest aim, a quarter of the usual turn, not none.
float storedSensitivityFactor();

}  // namespace rs
