/*
 * Describes four guns as lists of boxes, cylinders and spheres, and hands them out by gun number.
 * Each model function chains shape calls on a Builder, which turns a position and measurements
 * into the matrix from a unit primitive to gun space; done() ends the chain and gives the list
 * away. gunModel keeps the finished lists in a static array, and gunMuzzle holds a separate table
 * of barrel ends. Both tables are in gun-number order, so a gun added or moved in one must be
 * changed in the other too.
 */
#include "client/gun_models.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace rs::client {

namespace {

const glm::vec4 kBlued{0.16f, 0.17f, 0.19f, 1.f}, kSteel{0.42f, 0.44f, 0.47f, 1.f}, kBlack{0.08f, 0.08f, 0.09f, 1.f};
const glm::vec4 kWalnut{0.45f, 0.25f, 0.12f, 1.f}, kOlive{0.3f, 0.33f, 0.22f, 1.f}, kGlass{0.2f, 0.35f, 0.5f, 1.f};

// Each shape call appends one part and returns the builder itself, so a whole model can be one
// chain on a temporary. Parts stay in the order of the calls.
class Builder {
public:
    // A box of full extents `size` centred at `at`, pitched `pitch` degrees (nose down positive).
    Builder& box(glm::vec3 at, glm::vec3 size, glm::vec4 c, Surface s = Surface::Metal, float pitch = 0.f) {
        // The matrix works from right to left: scale, then tilt, then move. So `size` is measured
        // along the box's own axes, and `at` stays its centre whatever the pitch. The unit box is
        // 1 across, so the scale is the full extent.
        glm::mat4 m = glm::translate(glm::mat4(1.f), at);
        // A positive turn about +x carries +z towards -y, which is what sinks the front end.
        if (pitch != 0.f) m = glm::rotate(m, glm::radians(pitch), glm::vec3(1.f, 0.f, 0.f));
        parts_.push_back({MeshShape::Box, glm::scale(m, size), c, s});
        return *this;
    }
    // A round bar along z: radius, length, centred at `at`.
    Builder& tube(glm::vec3 at, float radius, float length, glm::vec4 c, Surface s = Surface::Metal) {
        // The unit cylinder stands along y with radius 1 and height 1. A quarter turn about x lays
        // it along z; because the scale applies before that turn, the length goes in the y slot.
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.f), at), glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f));
        parts_.push_back({MeshShape::Cylinder, glm::scale(m, glm::vec3(radius, length, radius)), c, s});
        return *this;
    }
    // A round bar across the gun (along x).
    Builder& pin(glm::vec3 at, float radius, float length, glm::vec4 c) {
        // The same cylinder turned about z instead, so its y axis ends up along x.
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.f), at), glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f));
        parts_.push_back({MeshShape::Cylinder, glm::scale(m, glm::vec3(radius, length, radius)), c, Surface::Metal});
        return *this;
    }
    Builder& ball(glm::vec3 at, float radius, glm::vec4 c) {
        // The unit sphere has radius 1, so the radius is the scale as it stands; a box's scale is
        // its full width.
        parts_.push_back(
            {MeshShape::Sphere, glm::scale(glm::translate(glm::mat4(1.f), at), glm::vec3(radius)), c, Surface::Metal});
        return *this;
    }
    // Moves the list out, so it must be the last call on a builder. Returning by value matters:
    // the temporary builder dies at the end of the chain's statement.
    std::vector<ModelPart> done() { return std::move(parts_); }

private:
    std::vector<ModelPart> parts_;
};

// The cylinder is 0.048 wide (twice 0.024) and its pin 0.052 long, so 0.002 of steel shows on each
// side. Shortening the pin below 0.048 would hide it.
std::vector<ModelPart> revolverModel() {
    return Builder()
        .tube({0.f, 0.035f, 0.13f}, 0.011f, 0.17f, kSteel)                                 // barrel
        .box({0.f, 0.02f, 0.12f}, {0.02f, 0.016f, 0.15f}, kSteel)                          // under-lug
        .tube({0.f, 0.025f, 0.02f}, 0.024f, 0.05f, kBlued)                                 // cylinder
        .pin({0.f, 0.025f, 0.02f}, 0.006f, 0.052f, kSteel)                                 // its axis, seen at the ends
        .box({0.f, 0.02f, 0.01f}, {0.024f, 0.055f, 0.09f}, kSteel)                         // frame
        .box({0.f, 0.05f, -0.035f}, {0.01f, 0.02f, 0.02f}, kBlued, Surface::Metal, -30.f)  // hammer
        .box({0.f, -0.045f, -0.045f}, {0.03f, 0.1f, 0.04f}, kWalnut, Surface::Wood, -18.f)  // grip
        .box({0.f, -0.015f, 0.02f}, {0.006f, 0.03f, 0.035f}, kBlued)                        // trigger guard
        .box({0.f, 0.05f, 0.21f}, {0.004f, 0.012f, 0.008f}, kBlued)                         // front sight
        .done();
}

// Neighbours along the barrel line overlap by 0.01 so that no gap shows: receiver to z 0.16,
// handguard 0.15 to 0.37, barrel 0.36 to 0.56, flash hider 0.55 to 0.59. Moving one part means
// checking the next.
std::vector<ModelPart> cq16Model() {
    return Builder()
        .box({0.f, 0.f, 0.02f}, {0.045f, 0.07f, 0.28f}, kBlack)                             // receiver
        .box({0.f, 0.005f, 0.26f}, {0.055f, 0.06f, 0.22f}, kBlued)                          // handguard
        .tube({0.f, 0.01f, 0.46f}, 0.01f, 0.2f, kSteel)                                     // barrel
        .tube({0.f, 0.01f, 0.57f}, 0.015f, 0.04f, kBlack)                                   // flash hider
        .box({0.f, 0.055f, 0.02f}, {0.02f, 0.025f, 0.2f}, kBlack)                           // carry rail
        .box({0.f, 0.055f, 0.33f}, {0.008f, 0.05f, 0.012f}, kBlack)                         // front sight post
        .box({0.f, -0.1f, 0.09f}, {0.032f, 0.14f, 0.06f}, kBlued, Surface::Metal, 12.f)     // magazine
        .box({0.f, -0.075f, -0.06f}, {0.032f, 0.1f, 0.04f}, kBlack, Surface::Metal, -18.f)  // grip
        .box({0.f, -0.01f, -0.22f}, {0.04f, 0.075f, 0.2f}, kBlack)                          // stock
        .box({0.f, -0.02f, -0.33f}, {0.045f, 0.11f, 0.03f}, kBlack)                         // butt
        .done();
}

// The tube under the barrel runs from z 0.175 to 0.425 and the fore-end stops at 0.35, so only the
// last 0.075 of the tube is seen; the rest is buried in the wood.
std::vector<ModelPart> carbineModel() {
    return Builder()
        .box({0.f, -0.025f, -0.24f}, {0.045f, 0.09f, 0.3f}, kWalnut, Surface::Wood, 4.f)  // stock
        .box({0.f, -0.005f, 0.2f}, {0.048f, 0.05f, 0.3f}, kWalnut, Surface::Wood)         // fore-end
        .box({0.f, 0.015f, -0.01f}, {0.042f, 0.06f, 0.2f}, kBlued)                        // receiver
        .tube({0.f, 0.025f, 0.37f}, 0.011f, 0.4f, kSteel)                                 // barrel
        .tube({0.f, 0.0f, 0.3f}, 0.006f, 0.25f, kBlued)                                   // tube under it
        .box({0.f, -0.06f, 0.04f}, {0.028f, 0.08f, 0.05f}, kBlued, Surface::Metal, 8.f)   // magazine
        .box({0.f, -0.015f, -0.03f}, {0.006f, 0.03f, 0.04f}, kBlued)                      // trigger guard
        .box({0.f, 0.055f, 0.52f}, {0.006f, 0.02f, 0.01f}, kBlued)                        // front sight
        .box({0.f, 0.05f, 0.04f}, {0.02f, 0.012f, 0.03f}, kBlued)                         // rear sight
        .done();
}

// The bell ends at z 0.235 and the lens at 0.238, so the glass stands just proud and is not hidden
// inside. The mounts reach from y 0.03, the receiver's top, to 0.07, a little into the scope tube,
// whose underside is at 0.065. The bolt handle ends at x 0.065, where its knob is centred.
std::vector<ModelPart> sniperModel() {
    return Builder()
        .box({0.f, -0.025f, -0.3f}, {0.05f, 0.1f, 0.32f}, kOlive)                         // stock
        .box({0.f, 0.03f, -0.3f}, {0.03f, 0.02f, 0.16f}, kOlive)                          // cheek rest
        .box({0.f, 0.f, 0.02f}, {0.05f, 0.06f, 0.3f}, kBlack)                             // receiver
        .box({0.f, -0.005f, 0.28f}, {0.05f, 0.045f, 0.25f}, kOlive)                       // fore-end
        .tube({0.f, 0.01f, 0.5f}, 0.012f, 0.5f, kBlued)                                   // barrel
        .tube({0.f, 0.01f, 0.77f}, 0.018f, 0.05f, kBlack)                                 // muzzle brake
        .tube({0.f, 0.085f, 0.03f}, 0.02f, 0.28f, kBlack)                                 // scope tube
        .tube({0.f, 0.085f, -0.13f}, 0.027f, 0.05f, kBlack)                               // eyepiece
        .tube({0.f, 0.085f, 0.2f}, 0.032f, 0.07f, kBlack)                                 // objective bell
        .tube({0.f, 0.085f, 0.236f}, 0.026f, 0.004f, kGlass, Surface::Plain)              // its lens
        .box({0.f, 0.05f, -0.05f}, {0.02f, 0.04f, 0.02f}, kBlued)                         // rear mount
        .box({0.f, 0.05f, 0.1f}, {0.02f, 0.04f, 0.02f}, kBlued)                           // front mount
        .pin({0.04f, 0.02f, -0.08f}, 0.005f, 0.05f, kSteel)                               // bolt handle
        .ball({0.065f, 0.02f, -0.08f}, 0.011f, kBlack)                                    // its knob
        .box({0.f, -0.08f, -0.1f}, {0.032f, 0.1f, 0.04f}, kOlive, Surface::Plain, -20.f)  // grip
        .box({0.f, -0.05f, 0.05f}, {0.028f, 0.05f, 0.06f}, kBlack)                        // magazine
        .done();
}

}  // namespace

const std::vector<ModelPart>& gunModel(int gun) {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The initialisers must follow the gun numbers; one too few would still compile and
    // leave an empty model at the end.
    static const std::array<std::vector<ModelPart>, kGunModels> models = {revolverModel(), cq16Model(), carbineModel(),
                                                                          sniperModel()};
    static const std::vector<ModelPart> none;
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    return gun >= 0 && gun < kGunModels ? models[static_cast<size_t>(gun)] : none;
}

// Written by hand, not worked out from the parts: the CQ16's 0.6 lies 0.01 beyond its flash
// hider's end at 0.59. Changing a barrel above needs a new entry here. A number out of range gives
// the gun's origin.
glm::vec3 gunMuzzle(int gun) {
    static const glm::vec3 muzzles[kGunModels] = {
        {0.f, 0.035f, 0.22f}, {0.f, 0.01f, 0.6f}, {0.f, 0.025f, 0.58f}, {0.f, 0.01f, 0.8f}};
    return gun >= 0 && gun < kGunModels ? muzzles[gun] : glm::vec3(0.f);
}

}  // namespace rs::client
