// The cannon mode's things as models made of the unit primitives, built once at start and shared
// by every instance: the cannon in its 20 finishes, the stand pieces by kind, the ball, the backdrop.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "client/gun_models.h"
#include "engine/look.h"

namespace rs::client {

// The cannon's finishes, numbered as the store's "canonTex" and named as data/cannon.json names them.
inline constexpr int kCannonFinishes = 20;

// How a finish dresses the barrel beyond its colours.
enum class CannonPattern {
    Plain,    // one colour, trim on the rings
    Banded,   // extra reinforcing bands along the chase
    Striped,  // the chase in rings of barrel and trim colour
    TwoTone,  // the chase in the trim colour
    Gilded,   // rings, bands and the knob in gold
};

struct CannonFinish {
    const char* name;
    glm::vec4 barrel, trim, wood, iron;  // iron: tyres, axle and fittings
    bool metal;                          // bare metal (the metal detail) rather than paint
    CannonPattern pattern;
};

// Finish 0 for a number out of range (callers check the stored number first and say so).
const CannonFinish& cannonFinish(int finish);

// Cannon space: origin at the cannon's pivot, +z forward, +y up, metres. The carriage only turns;
// the barrel also tilts about its trunnions.
struct CannonModel {
    std::vector<ModelPart> carriage;  // cannon space
    std::vector<ModelPart> barrel;    // barrel space: origin on the trunnions, bore along +z
    glm::vec3 trunnion{0.f};          // the barrel space's origin in cannon space
    float muzzle = 0.f;               // where the bore ends along the barrel's +z
};
const CannonModel& cannonModel(int finish);

// The stand pieces of data/cannon.json and what breaks off them. Parts are in the piece's unit box
// (-0.5..0.5 a side) and scale with the piece.
enum class StandPiece { Plank, Target, Crate, Tnt, Platform, Springy, Springs, Shard };
// The stand piece a look names, or false.
bool standPieceOf(LookKind look, StandPiece& kind);
const std::vector<ModelPart>& standPieceModel(StandPiece kind);

// The backdrop behind the table, in world space: rolling hills (their colours multiply the
// backdrop's ground colour), a tree line, and clouds (theirs multiply a light sky colour).
struct BackdropModel {
    std::vector<ModelPart> hills, trees, clouds;
};
const BackdropModel& backdropModel();

}  // namespace rs::client
