/*
 * Turns the cannon content's JSON text into a checked CannonLevels value and keeps one copy of it
 * for the run. load reads a file and hands its text to parse, which sends each section through the
 * small readers in the unnamed namespace. The first bad entry ends the parse with a message in
 * error and no value, so a parsed result has its tables at their full lengths. get fills g_levels
 * from the default file on first use, and set puts another value in its place.
 */
#include "cannon/cannon_levels.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/content.h"
#include "core/text_file.h"
#include "engine/log.h"

namespace rs {

namespace {

using nlohmann::json;

// Empty until the first get() or set(). After that it holds a value, if only an empty CannonLevels
// left by a failed load.
std::optional<CannonLevels> g_levels;

// Ties a part's "t" in the JSON to its kind, with the size and mass it takes when the entry gives
// none.
struct KindInfo {
    const char* name;
    StandPartKind kind;
    glm::vec3 size;
    float mass;
};
// Default sizes and masses: a target is a crate-sized block, a plank a long board.
const KindInfo kKinds[] = {
    {"platform", StandPartKind::Platform, {1.f, 1.f, 1.f}, 0.f},
    {"plank", StandPartKind::Plank, {2.f, 0.15f, 0.6f}, 2.f},
    {"target", StandPartKind::Target, {0.45f, 0.6f, 0.45f}, 1.f},
    {"breakable", StandPartKind::Breakable, {0.7f, 0.7f, 0.7f}, 3.f},
    {"tnt", StandPartKind::Tnt, {0.5f, 0.5f, 0.5f}, 1.f},
    {"springy", StandPartKind::Springy, {1.6f, 0.2f, 1.2f}, 0.f},
};

// out is written only after all three numbers pass, so a failed call leaves the caller's value as
// it was.
bool vec3(const json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // Metres or colour parts: anything past a million is a typo, and past float range undefined to narrow.
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].is_number() || !(std::fabs(v[i].get<double>()) <= 1e6)) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// The parts are passed on unscaled and alpha is set to 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6,
// 1).
bool color(const json& v, Color& out) {
    glm::vec3 c;
    if (!vec3(v, c)) return false;
    out = {c.x, c.y, c.z, 1.f};
    return true;
}

// Reads exactly count whole numbers from lo to hi, both included. On failure out may hold the
// entries before the bad one, which is harmless because parse then drops the whole result.
bool ints(const json& root, const char* key, size_t count, int lo, int hi, std::vector<int>& out, std::string& error) {
    if (!root.contains(key)) {
        error = std::string("cannon content missing: ") + key;
        return false;
    }
    const json& arr = root[key];
    if (!arr.is_array() || arr.size() != count) {
        error = std::string("cannon content: ") + key + " must hold " + std::to_string(count) + " entries, it holds " +
                (arr.is_array() ? std::to_string(arr.size()) : std::string("none"));
        return false;
    }
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        // The type test comes first because get<> throws on a string or an object; it also refuses
        // 3.0, which JSON keeps as a floating number. The range is tested as long long, before the
        // value is narrowed to int.
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < lo || arr[i].get<long long>() > hi) {
            error = std::string("cannon content: ") + key + "[" + std::to_string(i) + "] must be a whole number " +
                    std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        out.push_back(arr[i].get<int>());
    }
    return true;
}

// Reads an array of exactly count entries, giving each one to the callback with its place, such as
// "stands[3]". The callback fills the entry and, when it returns false, must have written error
// itself, since nothing is added here.
template <class T, class F>
bool list(const json& root, const char* key, size_t count, std::vector<T>& out, std::string& error, F each) {
    if (!root.contains(key) || !root[key].is_array() || root[key].size() != count) {
        error = std::string("cannon content: ") + key + " must hold " + std::to_string(count) + " entries";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        T t;
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!each(root[key][i], t, where, error)) return false;
        out.push_back(std::move(t));
    }
    return true;
}

bool namedColor(const json& v, NamedColor& out, const std::string& where, std::string& error) {
    // contains must come before each lookup: operator[] on a const json object has no defined
    // result for a missing key.
    if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("color") ||
        !color(v["color"], out.color)) {
        error = "cannon content: " + where + " must have a name and a color [r, g, b]";
        return false;
    }
    out.name = v["name"].get<std::string>();
    return true;
}

// A part, or a row of `n` parts `step` apart.
bool standParts(const json& v, std::vector<StandPart>& out, const std::string& where, std::string& error) {
    if (!v.is_object() || !v.contains("t") || !v["t"].is_string()) {
        error = "cannon content: " + where + " needs a kind \"t\"";
        return false;
    }
    const KindInfo* info = nullptr;
    for (const auto& k : kKinds)
        if (v["t"] == k.name) info = &k;
    if (!info) {
        error = "cannon content: " + where + " has an unknown kind " + v["t"].dump();
        return false;
    }
    // Starts from the kind's defaults, which the optional fields below overwrite. A plank with
    // only "at" keeps size 2 by 0.15 by 0.6, mass 2 and yaw 0.
    StandPart p{info->kind, {0.f, 0.f, 0.f}, info->size, 0.f, info->mass};
    if (!v.contains("at") || !vec3(v["at"], p.at)) {
        error = "cannon content: " + where + ".at must be [x, y, z]";
        return false;
    }
    if (v.contains("size") && !vec3(v["size"], p.size)) {
        error = "cannon content: " + where + ".size must be [x, y, z]";
        return false;
    }
    if (p.size.x <= 0.f || p.size.y <= 0.f || p.size.z <= 0.f) {
        error = "cannon content: " + where + ".size must be positive";
        return false;
    }
    // Checked before reading: get<> throws on another type, and a double beyond float is undefined to narrow.
    if (v.contains("yaw")) {
        if (!v["yaw"].is_number() || std::fabs(v["yaw"].get<double>()) > 360.0) {
            error = "cannon content: " + where + ".yaw must be a number of degrees -360 to 360";
            return false;
        }
        p.yaw = v["yaw"].get<float>();
    }
    if (v.contains("mass")) {
        if (!v["mass"].is_number() || v["mass"].get<double>() < 0.0 || v["mass"].get<double>() > 1e6) {
            error = "cannon content: " + where + ".mass must be a number 0 to 1000000";
            return false;
        }
        p.mass = v["mass"].get<float>();
    }
    long long n = 1;
    // A written n that is not a whole number becomes 0, so the range test below reports it with
    // the same message.
    if (v.contains("n")) n = v["n"].is_number_integer() ? v["n"].get<long long>() : 0;
    glm::vec3 step(0.f);
    // step is required and read only for n above 1; a single part may leave it out.
    if (n < 1 || n > 50 || (n > 1 && (!v.contains("step") || !vec3(v["step"], step)))) {
        error = "cannon content: " + where + " repeats need n 1 to 50 and a step [x, y, z]";
        return false;
    }
    for (long long i = 0; i < n; ++i) {
        StandPart q = p;
        // Each copy is placed from the first one, not from its neighbour: at x 0 with a step of
        // 0.5, three parts stand at 0, 0.5 and 1.
        q.at += step * static_cast<float>(i);
        out.push_back(q);
    }
    return true;
}

}  // namespace

// Rows are already expanded in parts, so a target entry with n 5 counts as five.
int StandDef::targetCount() const {
    int n = 0;
    for (const auto& p : parts) n += p.kind == StandPartKind::Target;
    return n;
}

std::string CannonLevels::defaultPath() { return dataDir() + "/cannon.json"; }

std::optional<CannonLevels> CannonLevels::parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested on
    // the next line.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "cannon content is not a JSON object";
        return std::nullopt;
    }
    CannonLevels c;
    if (!root.contains("force") || !root["force"].is_number_integer() || root["force"].get<long long>() < 1 ||
        root["force"].get<long long>() > 100000) {
        error = "cannon content: force must be a whole number 1 to 100000";
        return std::nullopt;
    }
    c.force = root["force"].get<int>();
    if (!root.contains("muzzle") || !vec3(root["muzzle"], c.muzzle) || !root.contains("muzzle2") ||
        !vec3(root["muzzle2"], c.muzzle2)) {
        error = "cannon content: muzzle and muzzle2 must be [x, y, z]";
        return std::nullopt;
    }
    if (!list(root, "cannonMaterials", 20, c.cannonMaterials, error, namedColor) ||
        !list(root, "ballMaterials", 7, c.ballMaterials, error, namedColor))
        return std::nullopt;
    if (!list(root, "backdrops", 7, c.backdrops, error,
              [](const json& v, Backdrop& b, const std::string& where, std::string& err) {
                  if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("sky") ||
                      !color(v["sky"], b.sky) || !v.contains("ground") || !color(v["ground"], b.ground)) {
                      err = "cannon content: " + where + " must have a name, a sky and a ground colour";
                      return false;
                  }
                  b.name = v["name"].get<std::string>();
                  return true;
              }))
        return std::nullopt;
    // The ball tables have an entry per level, the target and score tables one per stand, two for
    // each level.
    if (!ints(root, "BallsPerLevel", kLevels, 1, 99, c.BallsPerLevel, error) ||
        !ints(root, "BallsForBossess", kLevels, 1, 99, c.BallsForBossess, error) ||
        !ints(root, "TargetPerLevel", kStands, 1, 50, c.TargetPerLevel, error) ||
        !ints(root, "LevelCompleteScore", kStands, 0, 1000000, c.LevelCompleteScore, error))
        return std::nullopt;
    if (!list(root, "stands", kStands, c.stands, error,
              [](const json& v, StandDef& s, const std::string& where, std::string& err) {
                  if (!v.is_object() || !v.contains("parts") || !v["parts"].is_array()) {
                      err = "cannon content: " + where + " needs a list of parts";
                      return false;
                  }
                  // A missing name is no error; the stand is then called by its place, such as
                  // "stands[12]".
                  s.name = v.contains("name") && v["name"].is_string() ? v["name"].get<std::string>() : where;
                  // An empty parts list passes here but fails the target check below, because
                  // TargetPerLevel is at least 1.
                  for (size_t i = 0; i < v["parts"].size(); ++i)
                      if (!standParts(v["parts"][i], s.parts, where + ".parts[" + std::to_string(i) + "]", err))
                          return false;
                  return true;
              }))
        return std::nullopt;
    // A stand that cannot be won is a content fault, named by level and stand.
    for (int i = 0; i < kStands; ++i) {
        int have = c.stands[static_cast<size_t>(i)].targetCount();
        int need = c.TargetPerLevel[static_cast<size_t>(i)];
        if (need > have) {
            // Index 7 gives 7 / 2 + 1 = 4 and is odd, so the message names level 4, second stand.
            error = "cannon content: level " + std::to_string(i / 2 + 1) + (i % 2 ? " second" : " first") +
                    " stand (stands[" + std::to_string(i) + "]) needs " + std::to_string(need) +
                    " targets down (TargetPerLevel) but holds " + std::to_string(have);
            return std::nullopt;
        }
    }
    return c;
}

std::optional<CannonLevels> CannonLevels::load(const std::string& path, std::string& error) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        error = "cannon content not found: " + path;
        return std::nullopt;
    }
    auto c = parse(*text, error);
    // Only parse errors get the path added; the not-found message already has it.
    if (!c) error += " (in " + path + ")";
    return c;
}

// A failed load is stored as empty tables, so the file is not read or the error logged again on
// later calls. The reference is to g_levels itself: a later set() changes what it shows, and
// references to entries inside the tables may then dangle.
const CannonLevels& CannonLevels::get() {
    if (!g_levels) {
        std::string error;
        g_levels = load(defaultPath(), error);
        if (!g_levels) {
            Log::error(error);
            g_levels = CannonLevels{};
        }
    }
    return *g_levels;
}

// Copies c without parse's checks. stand() indexes without a bounds test, so the tables passed in
// need their full lengths.
void CannonLevels::set(const CannonLevels& c) { g_levels = c; }

}  // namespace rs
