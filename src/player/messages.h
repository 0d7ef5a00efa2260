// The messages objects send each other by name (sendMessage, sendMessageUpwards): said once here
// so a sender and its receiver cannot drift apart.
#pragma once

namespace rs::msg {

inline constexpr const char* Damage = "Damage";                        // float: health taken
inline constexpr const char* HitVector = "hitvector";                  // vec3: where the shot struck
inline constexpr const char* TargetHitByPlayer = "TargetHitByPlayer";  // a target face was shot
inline constexpr const char* CallAudiance = "CallAudiance";            // the crowd starts cheering
inline constexpr const char* StopAudiance = "StopAudiance";            // the crowd stops
inline constexpr const char* DoRecoil = "dorecoil";                    // float: the camera's kick

}  // namespace rs::msg
