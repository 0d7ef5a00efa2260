/*
 * Finds a row of kPlayModes, by scene name or by the stored mode number.
 */
#include "core/play_mode.h"

#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace rs {

const PlayMode* playModeOfScene(std::string_view scene) {
    for (const PlayMode& m : kPlayModes)
        if (scene == m.scene) return &m;
    return nullptr;
}

const PlayMode& currentMode() {
    int n = Prefs::getInt(keys::OpenSceneNumber);
    // Both ends are checked before indexing: 2 is the tournament row, while 3 or -1 falls through
    // to cannon mode.
    if (n >= 0 && n < static_cast<int>(std::size(kPlayModes))) return kPlayModes[n];
    Log::warnOnce("open-scene-number",
                  "OpenSceneNumber = " + std::to_string(n) + " names no play mode; played as cannon mode");
    return kPlayModes[0];
}

}  // namespace rs
