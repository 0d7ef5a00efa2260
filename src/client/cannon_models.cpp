/*
 * Builds the cannon scene's models from boxes, cylinders and spheres: a cannon for each finish,
 * the stand pieces and the backdrop. The Parts builder gathers shapes, each with a matrix that
 * sizes, turns and places it, and done hands over the finished list. The three model functions
 * build everything they serve on their first call and keep it in a function static, so the
 * references they return stay good and later calls only look up. Shapes carry their own colours,
 * except that the hills and clouds are left grey or white for the drawing side to tint.
 */
#include "client/cannon_models.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rs::client {

namespace {

using C = glm::vec4;
constexpr C rgb(float r, float g, float b) { return {r, g, b, 1.f}; }
// Clamped because a factor may exceed 1, as the brightest leaves' 1.05 does; alpha is kept.
C shade(C c, float k) { return {glm::min(glm::vec3(c) * k, glm::vec3(1.f)), c.a}; }

// The finish table below copies both colours, so they have to be defined before it.
const C kGold = rgb(0.9f, 0.72f, 0.25f), kBlackIron = rgb(0.12f, 0.12f, 0.13f);

// Indexed as the store's "canonTex"; the names are the game's (data/cannon.json).
const std::array<CannonFinish, kCannonFinishes> kFinishes = {{
    {"Iron", rgb(0.22f, 0.22f, 0.24f), rgb(0.4f, 0.4f, 0.43f), rgb(0.5f, 0.32f, 0.16f), kBlackIron, true,
     CannonPattern::Plain},
    {"Bronze", rgb(0.7f, 0.48f, 0.22f), rgb(0.85f, 0.66f, 0.34f), rgb(0.45f, 0.28f, 0.14f), kBlackIron, true,
     CannonPattern::Banded},
    {"Copper", rgb(0.74f, 0.4f, 0.24f), rgb(0.9f, 0.6f, 0.42f), rgb(0.38f, 0.25f, 0.15f), kBlackIron, true,
     CannonPattern::Plain},
    {"Steel", rgb(0.66f, 0.68f, 0.72f), rgb(0.86f, 0.88f, 0.9f), rgb(0.28f, 0.29f, 0.33f), kBlackIron, true,
     CannonPattern::Banded},
    {"Gold", rgb(0.95f, 0.76f, 0.22f), rgb(1.f, 0.9f, 0.55f), rgb(0.42f, 0.14f, 0.1f), rgb(0.3f, 0.1f, 0.08f), true,
     CannonPattern::Gilded},
    {"Jade", rgb(0.16f, 0.55f, 0.38f), kGold, rgb(0.3f, 0.2f, 0.12f), kBlackIron, false, CannonPattern::Gilded},
    {"Ruby", rgb(0.68f, 0.08f, 0.12f), kGold, rgb(0.22f, 0.1f, 0.07f), kBlackIron, false, CannonPattern::Gilded},
    {"Navy", rgb(0.12f, 0.24f, 0.6f), rgb(0.88f, 0.9f, 0.95f), rgb(0.34f, 0.24f, 0.14f), kBlackIron, false,
     CannonPattern::Banded},
    {"Forest", rgb(0.18f, 0.4f, 0.18f), rgb(0.35f, 0.3f, 0.16f), rgb(0.32f, 0.24f, 0.12f), kBlackIron, false,
     CannonPattern::Striped},
    {"Sand", rgb(0.82f, 0.7f, 0.46f), rgb(0.55f, 0.42f, 0.25f), rgb(0.5f, 0.38f, 0.24f), rgb(0.3f, 0.25f, 0.18f), false,
     CannonPattern::Striped},
    {"Ash", rgb(0.62f, 0.62f, 0.6f), rgb(0.3f, 0.3f, 0.3f), rgb(0.4f, 0.36f, 0.32f), kBlackIron, false,
     CannonPattern::TwoTone},
    {"Coral", rgb(0.95f, 0.45f, 0.38f), rgb(1.f, 0.92f, 0.85f), rgb(0.36f, 0.22f, 0.16f), kBlackIron, false,
     CannonPattern::Striped},
    {"Violet", rgb(0.45f, 0.2f, 0.62f), rgb(0.88f, 0.76f, 0.95f), rgb(0.2f, 0.12f, 0.25f), kBlackIron, false,
     CannonPattern::Banded},
    {"Ice", rgb(0.62f, 0.84f, 0.95f), rgb(0.95f, 1.f, 1.f), rgb(0.58f, 0.66f, 0.76f), rgb(0.4f, 0.5f, 0.6f), true,
     CannonPattern::TwoTone},
    {"Obsidian", rgb(0.07f, 0.07f, 0.08f), rgb(0.85f, 0.16f, 0.12f), rgb(0.16f, 0.16f, 0.18f), rgb(0.08f, 0.08f, 0.09f),
     true, CannonPattern::Banded},
    {"Rose", rgb(0.93f, 0.5f, 0.68f), rgb(1.f, 0.9f, 0.95f), rgb(0.48f, 0.3f, 0.38f), rgb(0.32f, 0.2f, 0.26f), false,
     CannonPattern::Striped},
    {"Olive", rgb(0.4f, 0.43f, 0.22f), rgb(0.58f, 0.5f, 0.3f), rgb(0.3f, 0.3f, 0.18f), rgb(0.18f, 0.18f, 0.12f), false,
     CannonPattern::Banded},
    {"Amber", rgb(0.92f, 0.52f, 0.08f), rgb(0.3f, 0.16f, 0.05f), rgb(0.3f, 0.2f, 0.1f), kBlackIron, false,
     CannonPattern::TwoTone},
    {"Teal", rgb(0.1f, 0.6f, 0.64f), rgb(0.95f, 0.95f, 0.95f), rgb(0.3f, 0.2f, 0.12f), kBlackIron, false,
     CannonPattern::Striped},
    {"Snow", rgb(0.93f, 0.94f, 0.95f), rgb(0.3f, 0.5f, 0.9f), rgb(0.62f, 0.5f, 0.36f), rgb(0.42f, 0.32f, 0.22f), false,
     CannonPattern::Gilded},
}};

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.f), p); }
// The turn is multiplied on the right of m, so it happens before m's move: turnX(at(p), 22) tilts
// a shape about its own centre p, not about the origin.
glm::mat4 turnX(glm::mat4 m, float degrees) { return glm::rotate(m, glm::radians(degrees), glm::vec3(1.f, 0.f, 0.f)); }

// Gathers parts in call order, and each shape method returns the builder so that calls chain.
// Boxes are scaled by full extents, spheres by radii, and cylinders, which stand along y, by
// radius, length, radius.
class Parts {
public:
    // A box of full extents `size` centred at `p`, pitched `pitch` degrees about x (nose down positive).
    Parts& box(glm::vec3 p, glm::vec3 size, C c, Surface s, float pitch = 0.f) {
        // Scaling is innermost, so the box gets its size before it is pitched and keeps its square
        // corners.
        parts_.push_back({MeshShape::Box, glm::scale(turnX(at(p), pitch), size), c, s});
        return *this;
    }
    // A round bar along z from z0 to z1.
    Parts& rod(float z0, float z1, float radius, C c, Surface s, glm::vec2 xy = glm::vec2(0.f)) {
        // The quarter turn lays the cylinder's y axis along z. A rod from -0.55 to -0.2 is centred
        // at -0.375 and is 0.35 long, so z1 must be the larger end.
        glm::mat4 m = turnX(at({xy.x, xy.y, (z0 + z1) * 0.5f}), 90.f);
        parts_.push_back({MeshShape::Cylinder, glm::scale(m, glm::vec3(radius, z1 - z0, radius)), c, s});
        return *this;
    }
    // A round bar across (along x), centred at `p`.
    Parts& axle(glm::vec3 p, float radius, float length, C c, Surface s) {
        // Turning about z instead of x lays the cylinder across. The length is split evenly about
        // p, and a short, wide axle serves as a wheel.
        glm::mat4 m = glm::rotate(at(p), glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f));
        parts_.push_back({MeshShape::Cylinder, glm::scale(m, glm::vec3(radius, length, radius)), c, s});
        return *this;
    }
    // An upright round post (along y) of full height `h` centred at `p`.
    Parts& post(glm::vec3 p, float radius, float h, C c, Surface s) {
        parts_.push_back({MeshShape::Cylinder, glm::scale(at(p), glm::vec3(radius, h, radius)), c, s});
        return *this;
    }
    Parts& ball(glm::vec3 p, glm::vec3 radii, C c, Surface s) {
        // The three radii are independent, so the same call makes round knobs, flattened hills and
        // tall tree crowns.
        parts_.push_back({MeshShape::Sphere, glm::scale(at(p), radii), c, s});
        return *this;
    }
    // A flat disc facing -z (towards the cannon) at `p`.
    Parts& face(glm::vec3 p, float radius, C c) {
        // The disc is 0.01 thick and centred on p, so its front lies 0.005 nearer the cannon than
        // p. Stacked discs need slightly different depths to stay visible.
        parts_.push_back(
            {MeshShape::Cylinder, glm::scale(turnX(at(p), 90.f), glm::vec3(radius, 0.01f, radius)), c, Surface::Plain});
        return *this;
    }
    // Takes a finished part, for shapes whose turn the other methods can't express, such as a box
    // rotated about z.
    Parts& add(ModelPart p) {
        parts_.push_back(p);
        return *this;
    }
    // Moves the list out and leaves the builder empty, so this is the last call on it.
    std::vector<ModelPart> done() { return std::move(parts_); }

private:
    std::vector<ModelPart> parts_;
};

// Lays the barrel out around its trunnions, so that pitching it turns it about them, and the
// carriage around the cannon's own position; m.trunnion joins the two. The finish's metal flag
// chooses the surface of barrel, rings and hubs, while the tyres and axle are metal in any finish.
// A gilded finish gets gold rings whatever its trim.
CannonModel buildCannon(const CannonFinish& f) {
    CannonModel m;
    m.trunnion = {0.f, 0.12f, 0.35f};
    // Equals the front end of the lip ring below. Flash and smoke start here, so a barrel of
    // another length needs both numbers changed.
    m.muzzle = 1.17f;
    Surface metal = f.metal ? Surface::Metal : Surface::Plain;
    bool gilded = f.pattern == CannonPattern::Gilded;
    C ring = gilded ? kGold : f.trim;
    Parts b;
    // Breech to muzzle, narrowing in steps, the swell and the lip at the end.
    b.rod(-0.55f, -0.2f, 0.2f, f.barrel, metal).rod(-0.2f, 0.3f, 0.18f, f.barrel, metal);
    if (f.pattern == CannonPattern::Striped) {
        for (int i = 0; i < 5; ++i) {
            // Five sections of 0.13 fill the same 0.3 to 0.95 as the single tube in the other
            // branch. Odd ones take the trim colour and each is a little thinner: i = 3 runs from
            // 0.69 to 0.82 with radius 0.132.
            float z0 = 0.3f + 0.13f * static_cast<float>(i);
            b.rod(z0, z0 + 0.13f, 0.15f - 0.006f * static_cast<float>(i), i % 2 ? f.trim : f.barrel, metal);
        }
    } else {
        // Two-tone paints this whole front tube in the trim colour; the breech sections behind it
        // keep the barrel colour.
        b.rod(0.3f, 0.95f, 0.15f, f.pattern == CannonPattern::TwoTone ? f.trim : f.barrel, metal);
    }
    b.rod(0.95f, 1.1f, 0.175f, f.barrel, metal).rod(1.1f, 1.17f, 0.2f, ring, metal);
    // Ends 0.005 beyond the lip's face at 1.17. Flush with it, the two surfaces would fight for
    // the same depth and flicker.
    b.rod(1.165f, 1.175f, 0.1f, rgb(0.03f, 0.03f, 0.03f), Surface::Plain);  // the bore
    // Reinforcing bands where the steps are.
    b.rod(-0.24f, -0.17f, 0.215f, ring, metal)
        .rod(0.27f, 0.33f, 0.19f, ring, metal)
        .rod(0.92f, 0.96f, 0.185f, ring, metal);
    // A band stands 0.01 proud of the tube beneath it: the one at 0.05 sits on the 0.18 tube and
    // gets 0.19, those at 0.55 and 0.75 sit on the 0.15 tube and get 0.16.
    if (f.pattern == CannonPattern::Banded || gilded)
        for (float z : {0.05f, 0.55f, 0.75f}) b.rod(z, z + 0.035f, z < 0.3f ? 0.19f : 0.16f, ring, metal);
    // The cascabel at the back, the trunnions across.
    b.rod(-0.64f, -0.55f, 0.07f, f.barrel, metal).ball({0.f, 0.f, -0.68f}, glm::vec3(0.08f), ring, metal);
    // Runs through the barrel's origin, the point it pitches about. At 0.56 long it reaches 0.28
    // to each side and ends inside the cheeks, which span 0.205 to 0.295.
    b.axle({0.f, 0.f, 0.f}, 0.06f, 0.56f, f.barrel, metal);
    m.barrel = b.done();

    // Carriage: two cheeks on an axle bed, a transom, a trail down to the ground behind; spoked wheels.
    Parts c;
    for (float x : {-0.25f, 0.25f}) c.box({x, -0.1f, 0.1f}, {0.09f, 0.34f, 1.05f}, f.wood, Surface::Wood);
    c.box({0.f, -0.3f, 0.1f}, {0.62f, 0.12f, 0.24f}, f.wood, Surface::Wood);
    c.box({0.f, -0.2f, -0.38f}, {0.42f, 0.14f, 0.14f}, f.wood, Surface::Wood);
    c.box({0.f, -0.5f, -0.82f}, {0.3f, 0.1f, 0.8f}, shade(f.wood, 0.9f), Surface::Wood, 22.f);
    c.axle({0.f, -0.35f, 0.1f}, 0.05f, 1.2f, f.iron, Surface::Metal);
    for (float x : {-0.25f, 0.25f})
        c.box({x, 0.07f, 0.35f}, {0.1f, 0.03f, 0.16f}, f.iron, Surface::Metal);  // trunnion caps
    // Both wheels share the axle's height and depth. A tyre of radius 0.4 around a hub at -0.35
    // touches down at y = -0.75.
    for (float x : {-0.53f, 0.53f}) {
        glm::vec3 hub{x, -0.35f, 0.1f};
        c.axle(hub, 0.4f, 0.07f, f.iron, Surface::Metal);                  // the tyre
        // The tyre is a solid cylinder, so this smaller, darker disc is made 0.005 wider to show
        // on both sides and leave only a rim of iron.
        c.axle(hub, 0.34f, 0.075f, shade(f.wood, 0.35f), Surface::Plain);  // the gaps between the spokes
        // Each box is 0.7 long and passes through the hub, so three of them at 60 degree steps
        // make six spokes.
        for (float turn : {0.f, 60.f, 120.f})
            c.add({MeshShape::Box, glm::scale(turnX(at(hub), turn), glm::vec3(0.09f, 0.7f, 0.05f)), f.wood,
                   Surface::Wood});
        c.axle(hub, 0.09f, 0.14f, ring, metal);
    }
    m.carriage = c.done();
    return m;
}

}  // namespace

// The range is tested before the cast, since -1 as a size_t would be a huge index. A number
// outside the table silently gives the first finish.
const CannonFinish& cannonFinish(int finish) {
    return kFinishes[finish >= 0 && finish < kCannonFinishes ? static_cast<size_t>(finish) : 0];
}

const CannonModel& cannonModel(int finish) {
    // All finishes are built together on the first call, so changing the cannon later costs no
    // building.
    static const std::array<CannonModel, kCannonFinishes> models = [] {
        std::array<CannonModel, kCannonFinishes> all;
        for (int i = 0; i < kCannonFinishes; ++i)
            all[static_cast<size_t>(i)] = buildCannon(kFinishes[static_cast<size_t>(i)]);
        return all;
    }();
    return models[finish >= 0 && finish < kCannonFinishes ? static_cast<size_t>(finish) : 0];
}

// Writes kind only when it returns true; on false the caller's variable is untouched and must not
// be read.
bool standPieceOf(LookKind look, StandPiece& kind) {
    switch (look) {
        case LookKind::CrateShard: kind = StandPiece::Shard; return true;
        case LookKind::StandSprings: kind = StandPiece::Springs; return true;
        case LookKind::StandPlank: kind = StandPiece::Plank; return true;
        case LookKind::StandTarget: kind = StandPiece::Target; return true;
        case LookKind::StandCrate: kind = StandPiece::Crate; return true;
        case LookKind::StandTnt: kind = StandPiece::Tnt; return true;
        case LookKind::StandPlatform: kind = StandPiece::Platform; return true;
        case LookKind::StandSpringy: kind = StandPiece::Springy; return true;
        // Other looks have no stand model, which leaves them to the plain drawing.
        default: return false;
    }
}

// The enum's numeric value picks the slot, so the order of m has to follow StandPiece, and a
// further kind needs a larger array. The models are drawn around a unit cube and stretched to the
// object's size, so their bands and boards stretch as well.
const std::vector<ModelPart>& standPieceModel(StandPiece kind) {
    static const std::array<std::vector<ModelPart>, 8> models = [] {
        const C pine = rgb(0.7f, 0.5f, 0.28f), dark = rgb(0.42f, 0.27f, 0.13f), red = rgb(0.86f, 0.12f, 0.08f);
        const C white = rgb(0.95f, 0.94f, 0.9f), label = rgb(0.93f, 0.85f, 0.6f), ink = rgb(0.1f, 0.08f, 0.07f);
        std::array<std::vector<ModelPart>, 8> m;
        // A plank: the board and a darker end grain at each end.
        m[0] = Parts()
                   .box({0.f, 0.f, 0.f}, {0.96f, 1.f, 1.f}, pine, Surface::Wood)
                   .box({-0.49f, 0.f, 0.f}, {0.02f, 0.98f, 0.98f}, dark, Surface::Wood)
                   .box({0.49f, 0.f, 0.f}, {0.02f, 0.98f, 0.98f}, dark, Surface::Wood)
                   .done();
        // A target: a red block with white bands and a bullseye towards the cannon.
        m[1] = Parts()
                   .box({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, red, Surface::Plain)
                   .box({0.f, 0.36f, 0.f}, {1.02f, 0.1f, 1.02f}, white, Surface::Plain)
                   .box({0.f, -0.36f, 0.f}, {1.02f, 0.1f, 1.02f}, white, Surface::Plain)
                   .face({0.f, 0.f, -0.505f}, 0.3f, white)
                   .face({0.f, 0.f, -0.51f}, 0.2f, red)
                   .face({0.f, 0.f, -0.515f}, 0.09f, white)
                   .done();
        // A crate: boards inside a frame of corner posts, rims and a brace on the front and back.
        Parts crate;
        // The boards reach 0.48 from the centre and the posts 0.51, which leaves the frame
        // standing 0.03 proud.
        crate.box({0.f, 0.f, 0.f}, {0.96f, 0.96f, 0.96f}, pine, Surface::Wood);
        for (float x : {-0.45f, 0.45f})
            for (float z : {-0.45f, 0.45f}) crate.box({x, 0.f, z}, {0.12f, 1.f, 0.12f}, dark, Surface::Wood);
        // The rims reach 0.505, just short of the posts' 0.51, so the faces of the two never share
        // a plane.
        for (float y : {-0.45f, 0.45f}) crate.box({0.f, y, 0.f}, {1.01f, 0.1f, 1.01f}, dark, Surface::Wood);
        // At 45 degrees a brace 1.2 long reaches about 0.42 each way, enough to run into the
        // posts, whose inner edges are at 0.39.
        for (float z : {-0.49f, 0.49f})
            crate.add({MeshShape::Box,
                       glm::scale(glm::rotate(at({0.f, 0.f, z}), glm::radians(45.f), glm::vec3(0.f, 0.f, 1.f)),
                                  glm::vec3(1.2f, 0.1f, 0.04f)),
                       dark, Surface::Wood});
        m[2] = crate.done();
        // TNT: a red crate with a pale label band, the letters on the front, a fuse on top.
        Parts tnt;
        tnt.box({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, red, Surface::Plain)
            .box({0.f, 0.f, 0.f}, {1.02f, 0.38f, 1.02f}, label, Surface::Plain);
        // The label's front is at -0.51 and the letters are 0.01 thick, so at this depth they rest
        // on it instead of sinking in.
        const float z = -0.515f;
        for (float x : {-0.3f, 0.3f})
            tnt.box({x, 0.12f, z}, {0.2f, 0.05f, 0.01f}, ink, Surface::Plain)
                .box({x, -0.02f, z}, {0.05f, 0.24f, 0.01f}, ink, Surface::Plain);  // T
        tnt.box({-0.07f, 0.f, z}, {0.04f, 0.28f, 0.01f}, ink, Surface::Plain)
            .box({0.07f, 0.f, z}, {0.04f, 0.28f, 0.01f}, ink, Surface::Plain);  // N
        // The diagonal of the N: leaning 28 degrees, its 0.3 length covers about 0.07 to each
        // side, which joins the top of one upright to the foot of the other.
        tnt.add({MeshShape::Box,
                 glm::scale(glm::rotate(at({0.f, 0.f, z}), glm::radians(-28.f), glm::vec3(0.f, 0.f, 1.f)),
                            glm::vec3(0.04f, 0.3f, 0.01f)),
                 ink, Surface::Plain});
        // The fuse runs from the block's top at 0.5 up to 0.66, and the spark at 0.67 covers its
        // tip. Both stand outside the unit cube.
        tnt.post({0.f, 0.58f, 0.f}, 0.03f, 0.16f, ink, Surface::Plain)
            .ball({0.f, 0.67f, 0.f}, glm::vec3(0.04f), rgb(1.f, 0.75f, 0.3f), Surface::Plain);
        m[3] = tnt.done();
        // A platform: stone with a lighter cap.
        m[4] = Parts()
                   .box({0.f, -0.05f, 0.f}, {1.f, 0.9f, 1.f}, rgb(0.52f, 0.52f, 0.55f), Surface::Concrete)
                   .box({0.f, 0.45f, 0.f}, {1.03f, 0.1f, 1.03f}, rgb(0.68f, 0.68f, 0.7f), Surface::Concrete)
                   .done();
        // A springy top: a green pad with a white rim.
        m[5] = Parts()
                   .box({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, rgb(0.25f, 0.75f, 0.35f), Surface::Plain)
                   .box({0.f, 0.4f, 0.f}, {1.02f, 0.2f, 1.02f}, white, Surface::Plain)
                   .done();
        // Its springs: four coils of stacked rings at the corners.
        Parts springs;
        for (float x : {-0.35f, 0.35f})
            for (float zz : {-0.35f, 0.35f}) {
                // A thin post of full height is the core. The rings on it are 0.18 high and 0.35
                // apart, so the post shows through gaps of 0.17.
                springs.post({x, 0.f, zz}, 0.05f, 1.f, rgb(0.35f, 0.35f, 0.38f), Surface::Metal);
                for (float y : {-0.35f, 0.f, 0.35f})
                    springs.post({x, y, zz}, 0.12f, 0.18f, rgb(0.85f, 0.82f, 0.3f), Surface::Metal);
            }
        m[6] = springs.done();
        // A shard of a broken crate: a board with its splintered face.
        m[7] = Parts()
                   .box({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, pine, Surface::Wood)
                   .box({0.f, 0.35f, 0.f}, {1.02f, 0.2f, 1.02f}, dark, Surface::Wood)
                   .box({0.3f, -0.1f, 0.f}, {0.3f, 0.9f, 1.04f}, rgb(0.82f, 0.68f, 0.45f), Surface::Wood)
                   .done();
        return m;
    }();
    return models[static_cast<size_t>(kind)];
}

// Everything here is placed in world units around the table and drawn without a further transform.
const BackdropModel& backdropModel() {
    static const BackdropModel model = [] {
        BackdropModel m;
        // The table stands at the origin, the eye 22 m before it; the hills begin where the field ends.
        struct Hill {
            glm::vec3 at, radii;
            // A brightness, not a colour: the hills are built grey and take the ground colour as a
            // tint. With a ground green of 0.5, the hill at z = 76 comes out at 0.35 and the one
            // at z = 58 keeps 0.5.
            float k;
        };
        // The centres lie below zero, so just the upper part of each ellipsoid rises as a hill;
        // the first one tops out at -4 + 14 = 10.
        const Hill hills[] = {{{-42.f, -4.f, 68.f}, {34.f, 14.f, 12.f}, 0.82f},
                              {{8.f, -6.f, 76.f}, {40.f, 17.f, 12.f}, 0.7f},
                              {{52.f, -5.f, 70.f}, {32.f, 15.f, 12.f}, 0.78f},
                              {{-18.f, -3.f, 58.f}, {28.f, 8.f, 10.f}, 1.f},
                              {{30.f, -3.f, 56.f}, {26.f, 7.f, 10.f}, 0.95f}};
        Parts h;
        for (const Hill& x : hills) h.ball(x.at, x.radii, rgb(x.k, x.k, x.k), Surface::Grass);
        m.hills = h.done();
        // A tree line along the near hills, spaced unevenly as trees grow.
        Parts t;
        const C trunk = rgb(0.35f, 0.24f, 0.14f), leaves = rgb(0.16f, 0.36f, 0.16f);
        for (int i = 0; i < 9; ++i) {
            // Sines of the index stand in for random numbers, so the row is the same on every run.
            // Tree 1 lands at -30 + 2.2 = -27.8, and as no tree shifts by more than 3, neighbours
            // stay at least 4 apart.
            float x = -40.f + 10.f * static_cast<float>(i) + 3.f * std::sin(static_cast<float>(i) * 2.3f);
            float z = 51.f + 2.f * std::cos(static_cast<float>(i) * 1.7f),
                  s = 1.f + 0.3f * std::sin(static_cast<float>(i) * 3.1f);
            // The trunk's centre is at half its height, so it starts at y = 0 for any s, which
            // stays between 0.7 and 1.3.
            t.post({x, 1.5f * s, z}, 0.35f * s, 3.f * s, trunk, Surface::Wood);
            // The crown spans 1.4 s to 6.6 s and so overlaps the trunk's top at 3 s. Its shade
            // cycles through 0.85, 0.95 and 1.05.
            t.ball({x, 4.f * s, z}, glm::vec3(2.f, 2.6f, 2.f) * s,
                   shade(leaves, 0.85f + 0.1f * static_cast<float>(i % 3)), Surface::Grass);
        }
        m.trees = t.done();
        // A few clouds, each three puffs, high over the hills.
        Parts c;
        const glm::vec3 clouds[] = {{-34.f, 26.f, 90.f}, {6.f, 31.f, 100.f}, {44.f, 24.f, 92.f}};
        // The puffs sit 5 apart with half widths of 4.5, 6 and 4.5, so they merge into one cloud
        // whose middle is larger and 1.5 higher. They are white so that the tint alone sets their
        // colour.
        for (glm::vec3 at : clouds)
            for (int k = -1; k <= 1; ++k)
                c.ball(at + glm::vec3(5.f * static_cast<float>(k), k == 0 ? 1.5f : 0.f, 0.f),
                       glm::vec3(k == 0 ? 6.f : 4.5f, k == 0 ? 3.f : 2.2f, 3.f), rgb(1.f, 1.f, 1.f), Surface::Plain);
        m.clouds = c.done();
        return m;
    }();
    return model;
}

}  // namespace rs::client
