/*
 * Reads stored settings so that callers get 0..1, provided their fallback lies in that range.
 */
#include "core/settings.h"

#include <cmath>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"

namespace rs {

float boundedSetting(const std::string& key, float stored, float fallback) {
    // NaN fails both comparisons and goes on to the fallback; -0.5 becomes 0 and 1.7 becomes 1.
    if (stored >= 0.f && stored <= 1.f) return stored;
    float used = std::isnan(stored) ? fallback : (stored < 0.f ? 0.f : 1.f);
    std::ostringstream line;
    line << "stored " << key << " " << stored << " is outside 0..1; using " << used;
    // Some readers look every frame: one line per hostile value is enough.
    Log::warnOnce("setting:" + line.str(), line.str());
    return used;
}

float storedSetting(const std::string& key, float fallback) {
    if (!Prefs::hasKey(key)) return fallback;
    return boundedSetting(key, Prefs::getFloat(key), fallback);
}

}  // namespace rs
