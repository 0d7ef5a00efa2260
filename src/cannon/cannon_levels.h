// The cannon mode's content: the 60 stands (two per level), the per-level tables, the cannon's
// muzzles and force, the backdrops and the materials. Read once from data/cannon.json and checked.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/play_mode.h"
#include "engine/ui.h"

namespace rs {

enum class StandPartKind { Platform, Plank, Target, Breakable, Tnt, Springy };

// One body of a stand. `at` is the centre of its bottom face, relative to the stand's origin on
// the table top; sizes are full extents.
struct StandPart {
    StandPartKind kind = StandPartKind::Target;
    glm::vec3 at{0.f};
    glm::vec3 size{0.f};
    float yaw = 0.f;
    float mass = 0.f;
};

struct StandDef {
    std::string name;
    std::vector<StandPart> parts;
    int targetCount() const;
};

struct Backdrop {
    std::string name;
    Color sky, ground;
};

struct NamedColor {
    std::string name;
    Color color;
};

struct CannonLevels {
    static constexpr int kLevels = playMode(GameModes::Cannon).levels;
    static constexpr int kStands = 2 * kLevels;

    int force = 0;
    glm::vec3 muzzle{0.f}, muzzle2{0.f};
    std::vector<NamedColor> cannonMaterials;              // by "canonTex", 20
    std::vector<NamedColor> ballMaterials;                // 7
    std::vector<Backdrop> backdrops;                      // 7
    std::vector<int> BallsPerLevel, BallsForBossess;      // 30 each, index level - 1
    std::vector<int> TargetPerLevel, LevelCompleteScore;  // 60 each, index 2 (level - 1) + stage
    std::vector<StandDef> stands;                         // 60, same index

    const StandDef& stand(int level, int stage) const { return stands[static_cast<size_t>(2 * (level - 1) + stage)]; }

    // Loads and checks; on failure returns nothing and `error` names the entry.
    static std::optional<CannonLevels> load(const std::string& path, std::string& error);
    static std::optional<CannonLevels> parse(const std::string& json, std::string& error);
    static std::string defaultPath();

    // The content of this run: set at start; read before that, the default file is loaded (a
    // failure is logged and leaves the tables empty, which the scene treats as no level).
    static const CannonLevels& get();
    static void set(const CannonLevels& c);
};

}  // namespace rs
