// The desktop client's logic without a window: where the reference screen lands, how desktop
// input becomes game input, the primitives, the view, and what a frame draws.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <sstream>

#include "client/client.h"
#include "client/draw_list.h"
#include "client/gl_renderer.h"
#include "client/gun_models.h"
#include "client/input_map.h"
#include "client/layout.h"
#include "client/meshes.h"
#include "client/scenery_models.h"
#include "client/sound.h"
#include "client/text_cache.h"
#include "core/content.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/ui.h"
#include "headless/runner.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "scenes/boot.h"

namespace {

using namespace rs;
using namespace rs::client;

bool near(glm::vec2 a, glm::vec2 b, float eps = 0.01f) { return glm::length(a - b) < eps; }

// ---- the reference screen in a window -------------------------------------------------------

TEST(Letterbox, LargestSixteenByNineCentred) {
    // Viewports are x, y, width, height in whole pixels. At 1000x1000 the width is the limit: 1000
    // x 9 / 16 = 562.5 is kept as 562, and half of the 438 left over puts y at 219. At 2000x800
    // the height is the limit: 800 x 16 / 9 = 1422.2 becomes 1422, which leaves 289 on either
    // side. A window of no size must give an empty viewport, not a division by zero.
    struct Case {
        int w, h;
        Viewport want;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   {1920, 1080, {0, 0, 1920, 1080}},  {1000, 1000, {0, 219, 1000, 562}},
        {2000, 800, {289, 0, 1422, 800}}, {1280, 1024, {0, 152, 1280, 720}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(Letterbox, WindowPointsBecomeReferencePixelsYUp) {
    // The window's y runs down and the reference y runs up, so the top left corner (0, 0) becomes
    // (0, 1080). Points in the bars are not clamped: in 2000x800 the picture starts at x = 289 and
    // is 1422 wide, so x = 100 gives (100 - 289) x 1920 / 1422 = -255.2.
    struct Case {
        glm::vec2 window;
        int w, h;
        glm::vec2 want;
    } cases[] = {
        {{0, 0}, 1280, 720, {0, 1080}},      {{1280, 720}, 1280, 720, {1920, 0}},
        {{640, 360}, 1280, 720, {960, 540}}, {{500, 219}, 1000, 1000, {960, 1080}},    // top of the bars' gap
        {{289, 800}, 2000, 800, {0, 0}},     {{100, 400}, 2000, 800, {-255.2f, 540}},  // in the black bar
    };
    for (const Case& c : cases) {
        glm::vec2 got = windowToReference(c.window, c.w, c.h);
        // Half a reference pixel of slack covers the viewport's rounding to whole pixels; the true
        // top of the picture at 1000x1000 would be 218.75, not 219.
        EXPECT_TRUE(near(got, c.want, 0.5f))
            << c.window.x << "," << c.window.y << " in " << c.w << "x" << c.h << " gave " << got.x << "," << got.y;
    }
    // The factor is 1920 over the width of the letterboxed picture: 1920 / 1280 = 1.5 and 1920 /
    // 1000 = 1.92. Lengths such as drags scale by it without the offset of the bars.
    EXPECT_FLOAT_EQ(referencePerWindowUnit(1280, 720), 1.5f);
    EXPECT_FLOAT_EQ(referencePerWindowUnit(1000, 1000), 1.92f);
}

// ---- desktop input as game input ------------------------------------------------------------

class Mapping : public ::testing::Test {
protected:
    // Input is static state shared by all the tests in the process, so it is reset before each
    // one, or a key held by one test would still be down in the next. The 1280x720 window makes
    // one window unit 1.5 reference pixels, and the expected positions and drags below rest on
    // that.
    void SetUp() override {
        Input::reset();
        map.setWindowSize(1280, 720);
    }
    // Starting a frame clears the down and up edges but leaves what is held as it is. Tests call
    // it between events that belong to different frames; without it an edge from an earlier event
    // would still be seen.
    void nextFrame() { Input::beginFrame(); }
    InputMapper map;
};

TEST_F(Mapping, LeftButtonIsTheFingerInReferencePixels) {
    // At 1.5 reference pixels per unit, (640, 180) lands at x = 960 and y = 1080 - 270 = 810.
    // Moving to x = 700 further down gives 1050 with y unchanged.
    map.mouseButton(MouseButton::Left, true, {640, 180});
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(near(Input::pointerPosition(), {960, 810}));
    nextFrame();
    map.mouseMotion({700, 180}, {60, 0});
    EXPECT_TRUE(near(Input::pointerPosition(), {1050, 810}));
    EXPECT_FALSE(Input::pointerDown());
    map.mouseButton(MouseButton::Left, false, {700, 180});
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    // A press and a release within one frame are both seen: a quick click.
    nextFrame();
    // The release must not wipe out the press before it, as game code looks at the edges once a
    // frame and would miss the click.
    map.mouseButton(MouseButton::Left, true, {10, 10});
    map.mouseButton(MouseButton::Left, false, {10, 10});
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
}

TEST_F(Mapping, DragTurnsTheViewOnlyWhileHeld) {
    // The value put on the axis is a witness: if endFrame wrote anything for motion without a
    // press, even zero, the 2 would be gone.
    Input::setAxis("Mouse X", 2.f);  // as a script would set it
    map.mouseMotion({700, 300}, {40, 10});
    map.endFrame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.f) << "motion without the button pressed is not a drag";
    EXPECT_FALSE(Input::pointerHeld());

    map.mouseButton(MouseButton::Left, true, {700, 300});
    // Motion adds up until endFrame. The x steps 10 + 10 + 4 make 24, where the last event alone
    // would give 4; the y steps 4 - 4 - 10 make -10 downwards, which turns into +10 upwards.
    map.mouseMotion({710, 304}, {10, 4});
    map.mouseMotion({720, 300}, {10, -4});
    map.mouseMotion({724, 290}, {4, -10});
    map.endFrame();
    // 24 x 10 window units at 1.5 reference pixels each, y up.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 24 * 1.5f * InputMapper::kDragAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 10 * 1.5f * InputMapper::kDragAxisPerPixel);
    // The first still frame has to write a zero, or the view would go on turning with the last
    // drag's value. The still frame after it writes nothing, so a value set from elsewhere
    // survives although the button is still held.
    map.endFrame();  // a held frame without motion
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.f);
    Input::setAxis("Mouse Y", 3.f);
    map.endFrame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 3.f) << "idle frames write nothing";
}

TEST_F(Mapping, KeysAreAxesButtonsAndTheBackKey) {
    // The aiming keys add up on their axis (a quarter each, for fine aim), clamped.
    map.key("W", true, false);
    // The axis is the sum of the keys now down, not the value of the latest one. W and Up give
    // 0.25 + 0.25 = 0.5, S takes it back to 0.25, and letting go of W and Up leaves S alone at
    // -0.25.
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), 0.25f);
    map.key("Up", true, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), 0.5f);
    // One key may serve an axis and a button at once: Up aims and also moves through menus, and
    // its release has to undo both.
    EXPECT_TRUE(Input::getButton("NavUp"));
    map.key("S", true, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), 0.25f);
    map.key("W", false, false);
    map.key("Up", false, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), -0.25f);
    EXPECT_FALSE(Input::getButton("NavUp"));
    map.key("A", true, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), -0.25f);
    map.key("D", true, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 0.f);
    map.key("A", false, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 0.25f);
    map.key("D", false, false);
    map.key("S", false, false);

    struct ButtonCase {
        const char* key;
        const char* button;
    } buttons[] = {{"Space", "Fire"},   {"Return", "Submit"}, {"Keypad Enter", "Submit"},
                   {"Down", "NavDown"}, {"C", "Crouch"},      {"Left Shift", "Fire2"}};
    for (const ButtonCase& b : buttons) {
        // A new frame for each row clears the edges left by the row before. Return and Keypad
        // Enter both act on Submit, so a stale edge from one could make the other's check pass by
        // itself.
        nextFrame();
        map.key(b.key, true, false);
        EXPECT_TRUE(Input::getButtonDown(b.button)) << b.button;
        nextFrame();
        // The last argument marks an auto-repeat. The button stays held but gets no second down
        // edge, so a held Space does not count as a series of presses.
        map.key(b.key, true, true);  // auto-repeat is no new press
        EXPECT_TRUE(Input::getButton(b.button));
        EXPECT_FALSE(Input::getButtonDown(b.button)) << b.button;
        map.key(b.key, false, false);
        EXPECT_TRUE(Input::getButtonUp(b.button)) << b.button;
    }
    // Two keys on one button: it is held until both are up.
    map.key("Return", true, false);
    map.key("Keypad Enter", true, false);
    map.key("Return", false, false);
    EXPECT_TRUE(Input::getButton("Submit"));
    map.key("Keypad Enter", false, false);
    EXPECT_FALSE(Input::getButton("Submit"));
    map.mouseButton(MouseButton::Right, true, {0, 0});
    EXPECT_TRUE(Input::getButton("Aim"));
    map.mouseButton(MouseButton::Right, false, {0, 0});
    EXPECT_FALSE(Input::getButton("Aim"));

    nextFrame();
    map.key("Escape", true, false);
    // Escape is read through the key calls, not the button calls, and follows the same rule: a
    // repeat in a later frame gives no new down edge.
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    nextFrame();
    map.key("Escape", true, true);
    EXPECT_FALSE(Input::getKeyDown("Escape"));
    map.key("Escape", false, false);
    // No check follows this press; it is enough that a key without a binding passes through and
    // leaves the rest of the test undisturbed.
    map.key("F5", true, false);  // in no row: nothing

    // Focus lost while holding: everything is let go.
    map.key("W", true, false);
    map.mouseButton(MouseButton::Left, true, {5, 5});
    // A window that has lost the focus gets no key-up events, so without this call W would go on
    // aiming and the pointer would stay pressed for good.
    map.releaseAll();
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), 0.f);
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(Mapping, ControllerSticksTriggerAndButtons) {
    // Sticks: a dead zone round the middle, y turned upwards; the stick and a key share an axis.
    const std::tuple<const char*, float, const char*, float> sticks[] = {{"leftx", 0.1f, "NavX", 0.f},
                                                                         {"leftx", -0.8f, "NavX", -0.8f},
                                                                         {"lefty", 0.6f, "NavY", -0.6f},
                                                                         {"rightx", 0.5f, "LookX", 0.5f},
                                                                         {"righty", -1.5f, "LookY", 1.f},
                                                                         {"righttrigger", 0.9f, "FireTrigger", 0.9f},
                                                                         {"righttrigger", 0.05f, "FireTrigger", 0.f}};
    // Beyond the dead zone the value goes through unscaled: 0.1 becomes 0 while -0.8 stays -0.8.
    // Raw -1.5 is turned over and clamped to 1. The rows share one mapper and leave their last
    // values behind, so the steps below start with rightx at 0.5, leftx at -0.8 and righty at full
    // deflection.
    for (const auto& [axis, raw, action, seen] : sticks) {
        map.padAxis(axis, raw);
        EXPECT_FLOAT_EQ(Input::getAxis(action), seen) << axis << " " << raw;
    }
    // The stick's 0.5 and the key's 0.25 are kept as separate shares of the axis. Releasing D must
    // take away its own part and leave 0.5, not zero.
    map.key("D", true, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 0.75f);
    map.key("D", false, false);
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 0.5f);

    map.padButton("a", true);
    EXPECT_TRUE(Input::getButtonDown("Submit"));
    map.padButton("dpleft", true);
    EXPECT_TRUE(Input::getButton("NavLeft"));
    nextFrame();
    map.padButton("b", true);
    map.padButton("start", true);
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    EXPECT_TRUE(Input::getKeyDown("Pause"));
    // The pad unplugged: its buttons and sticks let go, the keys' share stays.
    map.key("W", true, false);
    // LookY held the stick's 1 as well as W's 0.25; after the pad is gone just the 0.25 is left.
    // The buttons a and dpleft were not released by any event, so this call has to let them go
    // itself.
    map.releasePad();
    EXPECT_FALSE(Input::getButton("Submit"));
    EXPECT_FALSE(Input::getButton("NavLeft"));
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("LookY"), 0.25f);
    EXPECT_FLOAT_EQ(Input::getAxis("NavX"), 0.f);
}

TEST_F(Mapping, MouseMotionMovesThePointerWithoutAPress) {
    // The movement passed in is zero, which shows that the pointer's place comes from the absolute
    // position and not from adding up steps.
    map.mouseMotion({640, 360}, {0, 0});
    EXPECT_TRUE(near(Input::pointerPosition(), {960, 540}));
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerDown());
}

// ---- primitives and the view ----------------------------------------------------------------

TEST(RenderScale, SoftwareRasterisersFollowTheFrameCostUnlessPinnedAndScalesStayInRange) {
    // The names show what the match must tell apart: the Radeon string also holds "LLVM" but is a
    // graphics card, so a search for that word would be too wide. An empty name counts as
    // hardware.
    const std::pair<const char*, bool> drivers[] = {{"llvmpipe (LLVM 15.0.7, 256 bits)", true},
                                                    {"softpipe", true},
                                                    {"Mesa swrast", true},
                                                    {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                                                    {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7)", false},
                                                    {"", false}};
    // A pinned scale or a steady one switches the frame-cost scaling off even for the software
    // rasterisers; with the default options the driver's name decides.
    rs::ClientOptions played, pinned, steady;
    pinned.renderScale = 0.8f;
    steady.steadyScale = true;
    for (const auto& [name, dynamic] : drivers) {
        EXPECT_EQ(rs::dynamicRenderScale(name, played), dynamic) << name;
        EXPECT_FALSE(rs::dynamicRenderScale(name, pinned)) << name;
        EXPECT_FALSE(rs::dynamicRenderScale(name, steady)) << name;
    }

    rs::client::GlRenderer r;  // no GL needed to hold a scale
    // Scales are held between kMinWorldScale and 1. NaN needs a rule of its own, as it compares
    // false with both limits and would slip through a plain clamp; it becomes full scale. If it
    // were kept, the equality below would fail, because NaN equals nothing.
    const std::pair<float, float> scales[] = {{0.75f, 0.75f},
                                              {0.f, rs::client::GlRenderer::kMinWorldScale},
                                              {-3.f, rs::client::GlRenderer::kMinWorldScale},
                                              {4.f, 1.f},
                                              {std::nanf(""), 1.f},
                                              {INFINITY, 1.f}};
    for (const auto& [asked, kept] : scales) {
        r.setWorldScale(asked);
        EXPECT_EQ(r.worldScale(), kept) << asked;
    }
}

TEST(Meshes, TrianglesFaceOutwardWithUnitNormals) {
    struct Case {
        const char* name;
        MeshData mesh;
        // The shapes differ in what a unit means. Box and plane have sides of 1, so their corners
        // lie half a diagonal out, 0.7071, rounded up here. Sphere, cylinder and disc have radius
        // 1, while the cylinder is 1 high, from -0.5 to 0.5. Code that scales them relies on these
        // sizes.
        float maxRadius, halfHeight;  // |xz| and |y| bounds
    } cases[] = {
        {"box", unitBox(), 0.7072f, 0.5f},        {"cut box", unitBox({8, 1, 4}), 0.7072f, 0.5f},
        {"sphere", unitSphere(24, 16), 1.f, 1.f}, {"cylinder", unitCylinder(48), 1.f, 0.5f},
        {"plane", unitPlane(), 0.7072f, 0.f},     {"disc", unitDisc(20), 1.f, 0.f},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh.indices.empty()) << c.name;
        ASSERT_EQ(c.mesh.indices.size() % 3, 0u) << c.name;
        for (const Vertex& v : c.mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << c.name;
            EXPECT_LE(glm::length(glm::vec2(v.position.x, v.position.z)), c.maxRadius + 1e-4f) << c.name;
            EXPECT_LE(std::abs(v.position.y), c.halfHeight + 1e-4f) << c.name;
        }
        int wrong = 0;
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const Vertex& a = c.mesh.vertices[c.mesh.indices[i]];
            const Vertex& b = c.mesh.vertices[c.mesh.indices[i + 1]];
            const Vertex& d = c.mesh.vertices[c.mesh.indices[i + 2]];
            // The cross product points to the side from which the corners run anticlockwise. It
            // has to agree with the summed corner normals, which stand for the outward direction
            // on curved surfaces too; a triangle wound the other way would be lost to back-face
            // culling.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle without area has no facing side, so its near-zero cross product would be
            // counted as wrong; one can arise where a sphere's corners meet at a pole.
            if (glm::length(face) < 1e-9f) continue;
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name << ": triangles wound against their normals";
    }
}

TEST(SceneryModels, EveryModelIsWellFormedAndFacesOutward) {
    for (int i = 0; i < kSceneryModels; ++i) {
        const ModelData& m = sceneryModel(static_cast<SceneryModel>(i));
        ASSERT_FALSE(m.indices.empty()) << i;
        ASSERT_EQ(m.indices.size() % 3, 0u) << i;
        // This check stops the test on a bad index before the triangle loop below uses the indices
        // to read vertices.
        for (uint32_t k : m.indices) ASSERT_LT(k, m.vertices.size()) << i;
        for (const ModelVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f) << i;
            EXPECT_GE(v.color.a, 0.f) << i;
            EXPECT_LE(v.color.a, 1.f) << i;
            // Surface kinds travel in the vertex as floats, and Metal is taken as the highest of
            // them. A kind added after Metal needs this bound moved.
            EXPECT_GE(v.surface, 0.f) << i;
            EXPECT_LE(v.surface, static_cast<float>(Surface::Metal)) << i;
        }
        int wrong = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const ModelVertex& a = m.vertices[m.indices[t]];
            const ModelVertex& b = m.vertices[m.indices[t + 1]];
            const ModelVertex& d = m.vertices[m.indices[t + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-9f) continue;
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "model " << i << ": triangles wound against their normals";
    }
    // Count is one past the last model and gives an empty model, so a caller can ask for it
    // without reading outside the table.
    EXPECT_TRUE(sceneryModel(SceneryModel::Count).indices.empty());
}

TEST(SceneryModels, WingsRestFoldedAndFlutterEachOnItsOwnBeat) {
    std::vector<std::vector<bool>> raised(2);
    // Twenty seconds at 60 frames a second make 1200 samples per bird. A wing counts as raised
    // above -40 degrees, a little over the folded end of the range at -55, and fewer than 300
    // samples may be raised. The time is passed in, so no clock affects the result.
    for (uint32_t seed : {0u, 1u})
        for (int f = 0; f < 60 * 20; ++f) {
            float a = wingAngle(f / 60.0, seed);
            EXPECT_GE(a, -55.f - 1e-3f);
            EXPECT_LE(a, 35.f + 1e-3f);
            raised[seed].push_back(a > -40.f);
        }
    for (const auto& r : raised) {
        long up = std::count(r.begin(), r.end(), true);
        EXPECT_GT(up, 0) << "a bird flutters now and then";
        EXPECT_LT(up, static_cast<long>(r.size()) / 4) << "and sits folded most of the time";
    }
    // The two records are compared sample by sample, so birds that flutter equally often but at
    // other moments still count as different.
    EXPECT_NE(raised[0], raised[1]) << "two birds keep different beats";
}

// Normalised device x of a world point seen from a pose.
glm::vec3 ndc(glm::vec3 eye, const glm::quat& rot, glm::vec3 p) {
    // Reading right to left, the point goes from the world into the camera's space and then
    // through a 60 degree, 16:9 projection. All three device coordinates are returned; the tests
    // look at x and y, where 0 is the middle of the screen.
    glm::vec4 clip =
        glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.1f, 100.f) * viewFromPose(eye, rot) * glm::vec4(p, 1);
    // For a point behind the camera w is negative, and dividing by it would mirror x and y, so the
    // left and right checks would mean nothing.
    EXPECT_GT(clip.w, 0.f) << "behind the camera";
    return glm::vec3(clip) / clip.w;
}

TEST(View, ForwardIsAheadAndRightIsOnTheRight) {
    struct Case {
        glm::vec3 eye;
        glm::vec3 euler;
    } cases[] = {{{0, 1.6f, 0}, {0, 0, 0}}, {{3, 1, -2}, {0, 90, 0}}, {{0, 0, 0}, {-20, -135, 0}}};
    for (const Case& c : cases) {
        glm::quat r = eulerToQuat(c.euler);
        // A pose looks along its own +z, with +x to the right and +y up. A mirrored view would
        // still put the point ahead in the middle, so the points to the side are what catch a
        // wrong handedness. One unit aside at ten ahead gives about 0.097 in x and 0.17 in y, well
        // past the 0.05 asked for.
        glm::vec3 fwd = r * glm::vec3(0, 0, 1), right = r * glm::vec3(1, 0, 0), up = r * glm::vec3(0, 1, 0);
        glm::vec3 ahead = ndc(c.eye, r, c.eye + fwd * 10.f);
        EXPECT_NEAR(ahead.x, 0.f, 1e-4f);
        EXPECT_NEAR(ahead.y, 0.f, 1e-4f);
        EXPECT_GT(ndc(c.eye, r, c.eye + fwd * 10.f + right).x, 0.05f) << "the engine's right() must land right";
        EXPECT_GT(ndc(c.eye, r, c.eye + fwd * 10.f + up).y, 0.05f);
        EXPECT_LT(ndc(c.eye, r, c.eye + fwd * 10.f - right).x, -0.05f);
    }
}

// ---- what a frame draws ---------------------------------------------------------------------

std::unique_ptr<Runner> startLevel(std::ostream& out, int mode, int level) {
    // Starts a level the way the headless runner does. Content is put in place before the runner
    // is made, then boot runs before the start scene opens. The mode number selects the scene
    // through playMode; the tests here use 1 for the range and 2 for the tournament. A failed load
    // is recorded but does not stop the function, so later failures may follow from it.
    Log::setEcho(false);
    std::string err;
    auto content = Content::load(Content::defaultPath(), err);
    EXPECT_TRUE(content) << err;
    if (content) Content::set(*content);
    RunnerOptions opt;
    opt.start = playMode(static_cast<GameModes>(mode)).scene;
    opt.level = level;
    auto runner = std::make_unique<Runner>(opt, out);
    runner->boot();
    EXPECT_TRUE(runner->openStartScene());
    return runner;
}

// glm stores matrices by column, and the fourth column of a model matrix is where the object's
// origin lands in the world.
glm::vec3 translation(const glm::mat4& m) { return glm::vec3(m[3]); }

// Runs a real range level and turns its scenes into a draw list that the tests inspect. Tests
// change game objects directly, call build, and read the shared list, which shows the state at the
// latest build and nothing later. The builder lives as long as the test and remembers what it saw,
// so it can animate changes between two builds.
class RangeFrame : public ::testing::Test {
protected:
    void SetUp() override {
        runner = startLevel(out, 1, 1);
        runner->frames(30);  // past the loading panel
    }
    GameObject* find(const std::string& path) { return runner->engine().scenes().find(path); }
    // The time is chosen by the test, in seconds, and not read from a clock. An animation usually
    // takes two builds: one in which the builder notices the change and one later to see how far
    // it has come.
    const DrawList& build(double now) {
        builder.build(runner->engine().scenes(), now, list);
        return list;
    }
    // Index of the first UI draw with this text, or -1.
    int textIndex(const std::string& text) const {
        for (size_t i = 0; i < list.ui.size(); ++i)
            if (list.ui[i].kind == UiKind::Text && list.ui[i].text == text) return static_cast<int>(i);
        return -1;
    }
    // The pointers lead into list.ui, so they hold until the next build refills it. The place and
    // the size must both match within half a pixel, which means that a panel still sliding in is
    // not found.
    std::vector<const UiDraw*> uiAt(glm::vec2 centre, glm::vec2 size, UiKind kind = UiKind::Rect) const {
        std::vector<const UiDraw*> found;
        for (const UiDraw& d : list.ui)
            if (d.kind == kind && near(d.center, centre, 0.5f) && near(d.size, size, 0.5f)) found.push_back(&d);
        return found;
    }

    // Declared before the runner that writes to it, so it is destroyed after it.
    std::ostringstream out;
    std::unique_ptr<Runner> runner;
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(RangeFrame, EveryActiveMeshOnceInItsColourAndPlace) {
    build(0);
    std::vector<const MeshRenderer*> active;
    // The expected number is worked out from the scene and compared with the three mesh lists
    // together, which catches a mesh that is dropped as well as one drawn twice. A capsule counts
    // three, for its tube and two ends, and the gun counts the parts of model 0, the one in hand
    // at the start.
    size_t expected = 0;
    for (Scene* s : {&runner->engine().scenes().persistent(), &runner->engine().scenes().active()})
        for (auto& o : s->objects())
            if (auto* mr = o->getComponent<MeshRenderer>(); mr && o->activeInHierarchy()) {
                active.push_back(mr);
                // The gun in hand is drawn as its model, a lamp as its model and its bulb.
                if (o->getComponent<Gun>() == weaponselector::instance->current())
                    expected += gunModel(0).size();
                else if (o->getComponent<Light>() && o->name.rfind("Lamp", 0) == 0)
                    expected += 2;
                else
                    expected += mr->shape == MeshShape::Capsule ? 3 : 1;
            }
    expected += 2;  // the hall's details and beams
    EXPECT_EQ(list.opaque.size() + list.transparent.size() + list.viewModel.size(), expected);

    // Each target ring: a cylinder at the ring's world position, its radius, its colour.
    GameObject* ring = nullptr;
    std::set<std::tuple<float, float, float>> ringColours;
    int rings = 0;
    for (auto& o : runner->engine().scenes().active().objects()) {
        // Finding the prefix at position 0 is the test for a name that starts with "Ring".
        if (o->name.rfind("Ring", 0) != 0 || !o->activeInHierarchy()) continue;
        ring = o.get();
        ++rings;
        auto* mr = ring->getComponent<MeshRenderer>();
        glm::vec3 at = ring->transform.position();
        bool found = false;
        for (const MeshDraw& d : list.opaque)
            if (d.shape == MeshShape::Cylinder && glm::length(translation(d.model) - at) < 1e-5f) {
                found = true;
                EXPECT_EQ(d.color, glm::vec4(mr->color.r, mr->color.g, mr->color.b, mr->color.a)) << ring->path();
                // A rotation keeps the length of the matrix columns, so these lengths are the
                // scale alone. The unit cylinder has radius 1 and height 1, so the first column
                // gives the radius and the second the thickness.
                EXPECT_NEAR(glm::length(glm::vec3(d.model[0])), mr->size.x, 1e-5f) << ring->path();
                EXPECT_NEAR(glm::length(glm::vec3(d.model[1])), mr->size.y, 1e-5f) << ring->path();
            }
        EXPECT_TRUE(found) << ring->path();
        ringColours.insert({mr->color.r, mr->color.g, mr->color.b});
    }
    EXPECT_GE(rings, 11);
    EXPECT_GE(ringColours.size(), 5u) << "white, black, blue, red and gold";

    // Hidden scenery is not drawn until it is switched on.
    GameObject* prop = find("level3Prop");
    ASSERT_NE(prop, nullptr);
    // The crate can be asked for its place while its parent is switched off. Just the parent is
    // switched on below, so the crate has to follow the state of its hierarchy, and the list has
    // to be rebuilt before it shows.
    glm::vec3 crate = find("level3Prop/CrateA")->transform.position();
    auto drawnAt = [&](glm::vec3 p) {
        for (const MeshDraw& d : list.opaque)
            if (glm::length(translation(d.model) - p) < 1e-5f) return true;
        return false;
    };
    EXPECT_FALSE(drawnAt(crate));
    prop->setActive(true);
    build(0);
    EXPECT_TRUE(drawnAt(crate));
}

TEST_F(RangeFrame, ViewFromTheMainCameraAndTheGunApart) {
    build(0);
    ASSERT_TRUE(list.hasCamera);
    GameObject* cam = find("MainCamera");
    ASSERT_NE(cam, nullptr);
    // The view is compared with viewFromPose, whose directions the View test checks, so here it is
    // enough that the builder feeds it the main camera's pose.
    glm::mat4 want = viewFromPose(cam->transform.position(), cam->transform.rotation());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(list.view[c][r], want[c][r], 1e-5f);
    EXPECT_FLOAT_EQ(list.fieldOfView, cam->getComponent<Camera>()->fieldOfView);

    ASSERT_TRUE(weaponselector::instance && weaponselector::instance->current());
    glm::vec3 gun = weaponselector::instance->current()->gameObject()->transform.position();
    // The gun in hand: its model's parts about its place, apart from the world.
    EXPECT_EQ(list.viewModel.size(), gunModel(0).size());
    // Parts of the gun may sit up to half a unit from its origin. The line after it makes sure
    // that no mesh in the world list lies at the gun's own place, which would mean that it is
    // drawn twice.
    for (const MeshDraw& d : list.viewModel) EXPECT_LT(glm::length(translation(d.model) - gun), 0.5f);
    for (const MeshDraw& d : list.opaque) EXPECT_GT(glm::length(translation(d.model) - gun), 1e-5f);
    EXPECT_GE(gunModel(0).size(), 6u) << "a gun of several parts";
}

TEST_F(RangeFrame, PanelsDrawOverTheHudOnlyWhenShown) {
    GameObject* panel = find("LevelCompletePanel");
    ASSERT_NE(panel, nullptr);
    auto* rt = panel->getComponent<RectTransform>();
    build(0);
    EXPECT_TRUE(uiAt(rt->screenCenter(), rt->size).empty());
    EXPECT_EQ(textIndex("Level Complete"), -1);
    // textIndex returns the first exact match, and other texts might also read "0". The position
    // check that follows makes sure that this one is the score.
    int score = textIndex("0");
    ASSERT_GE(score, 0);
    EXPECT_TRUE(near(list.ui[static_cast<size_t>(score)].center,
                     find("HUD/ScoreText")->getComponent<RectTransform>()->screenCenter()));

    panel->setActive(true);
    build(0);  // it opens here and slides in
    // By this time the slide is over and the panel rests at its layout position; at the moment of
    // opening, uiAt could not be relied on to find it there.
    build(DrawListBuilder::kSlideSeconds);
    auto rects = uiAt(rt->screenCenter(), rt->size);
    ASSERT_EQ(rects.size(), 1u);
    Color c = panel->getComponent<Image>()->color;
    EXPECT_EQ(rects[0]->color, glm::vec4(c.r, c.g, c.b, c.a));
    EXPECT_EQ(c.a, 1.f) << "nothing shows through the panel";
    // The list is drawn in order, so a higher index lies on top. Subtracting the start of the
    // array turns the pointer into that index, which works because nothing has been rebuilt since
    // uiAt returned it.
    int panelAt = static_cast<int>(rects[0] - list.ui.data());
    EXPECT_GT(panelAt, textIndex("0")) << "the panel is drawn over the HUD";
    // Between them, a veil over the whole screen.
    auto veils = uiAt({960, 540}, {1920, 1080});
    ASSERT_FALSE(veils.empty());
    // The last full-screen rectangle is taken, as a backdrop of the same size may come earlier.
    // The order to keep is HUD, veil, panel, title; a veil above the panel would darken the panel
    // itself.
    int veilAt = static_cast<int>(veils.back() - list.ui.data());
    EXPECT_EQ(veils.back()->color, glm::vec4(0.f, 0.f, 0.f, DrawListBuilder::kPanelDim));
    EXPECT_GT(veilAt, textIndex("0"));
    EXPECT_LT(veilAt, panelAt);
    EXPECT_GT(textIndex("Level Complete"), panelAt) << "the panel's title is drawn over the panel";
}

TEST_F(RangeFrame, AimHintsStayClearOfTheFireButtonAndItsDial) {
    runner->frames(120);  // level 1 shows the drag hint 1.5 s in
    ASSERT_TRUE(find("HUD/DragToPlay")->activeInHierarchy());
    // A full dial is drawn all the way round, so the radius measured below is that of the button
    // at its largest.
    find("HUD/AutoFireDial")->getComponent<Image>()->fillAmount = 1.f;
    build(10.0);
    const glm::vec2 fire = find("HUD/FireArea")->getComponent<RectTransform>()->screenCenter();
    // The radius is measured from what is really drawn, so the test follows a change in the
    // button's size without an edit here.
    float radius = 0.f;
    for (const UiDraw& d : list.ui)
        if (d.kind == UiKind::Pie && near(d.center, fire, 0.5f)) radius = std::max(radius, d.size.x * 0.5f);
    for (const UiDraw& d : list.ui)
        if (d.kind == UiKind::Poly && d.points.size() == 4 && glm::distance(d.points[1], fire) < 400.f)
            radius = std::max(radius, glm::distance(d.points[1], fire));  // the dial's ring, outside the disc
    // Without this guard a radius of 0, from a button that was not found, would let both hints
    // pass.
    ASSERT_GT(radius, 100.f);
    for (const char* hint : {"HUD/DragToPlay", "HUD/ReleaseToFire"}) {
        auto* rt = find(hint)->getComponent<RectTransform>();
        glm::vec2 lo = rt->screenCenter() - rt->size * 0.5f, hi = rt->screenCenter() + rt->size * 0.5f;
        // Clamping the button's centre to the hint's rectangle gives the rectangle's closest
        // point. If the centre lies inside the hint, that point is the centre itself, the distance
        // is 0 and the check fails as it should.
        glm::vec2 nearest = glm::clamp(fire, lo, hi);
        EXPECT_GT(glm::distance(nearest, fire), radius) << hint << " lies on the fire button";
    }
}

TEST_F(RangeFrame, FilledImagesShowTheirShare) {
    auto* bar = find("HUD/TopBar")->getComponent<Image>();
    auto* barRect = find("HUD/TopBar")->getComponent<RectTransform>();
    auto* dial = find("HUD/AutoFireDial")->getComponent<Image>();
    find("HUD/AutoFireDial")->setActive(true);
    glm::vec2 bc = barRect->screenCenter(), bs = barRect->size;
    glm::vec2 fire = find("HUD/FireArea")->getComponent<RectTransform>()->screenCenter();
    // The auto-fire dial is drawn as an arc around the fire button: its pieces, and how far round it runs.
    auto dialArc = [&](float& turn) {
        int pieces = 0;
        turn = 0.f;
        // The list does not say which polygons belong to the dial, so they are picked out by their
        // orange colour. Another polygon in that colour range would be counted as well.
        for (const UiDraw& d : list.ui)
            if (d.kind == UiKind::Poly && d.color.r > 0.9f && d.color.g > 0.5f && d.color.g < 0.7f &&
                d.color.b < 0.2f) {
                ++pieces;
                EXPECT_LT(glm::distance(d.center, fire), 200.f) << "around the fire button";
                for (glm::vec2 p : d.points) {
                    // Clockwise from twelve o'clock, as a share of the turn.
                    float a = std::atan2(p.x - fire.x, p.y - fire.y);
                    // The left half comes out negative and is moved up by a full turn. The small
                    // slack keeps a corner that rounding put a hair left of twelve o'clock from
                    // reading as a whole turn.
                    if (a < -1e-3f) a += 2.f * 3.14159265f;
                    turn = std::max(turn, a / (2.f * 3.14159265f));
                }
            }
        return pieces;
    };
    struct Case {
        float fill;
    } cases[] = {{0.25f}, {1.f}, {0.6f}};
    for (const Case& k : cases) {
        bar->fillAmount = k.fill;
        dial->fillAmount = k.fill;
        build(0);
        // Left to right: the left edge stays, the width is the share.
        auto r = uiAt({bc.x - bs.x * 0.5f + bs.x * k.fill * 0.5f, bc.y}, {bs.x * k.fill, bs.y});
        // At a share of 0.25 the bar is a quarter of its full width and its centre lies one eighth
        // of the full width from the left edge. A bar that shrank about its middle would not be
        // found.
        EXPECT_EQ(r.size(), 1u) << k.fill;
        float turn = 0.f;
        EXPECT_GT(dialArc(turn), 0) << k.fill;
        EXPECT_NEAR(turn, k.fill, 0.03f) << "the dial runs round as far as its share";
    }
    bar->fillAmount = 0.f;
    dial->fillAmount = 0.f;
    build(0);
    float turn = 0.f;
    EXPECT_EQ(dialArc(turn), 0) << "an empty dial draws nothing";
    // An empty bar has to be left out altogether, not drawn as a rectangle without width.
    for (const UiDraw& d : list.ui) EXPECT_FALSE(d.kind == UiKind::Rect && d.size.x <= 0.f);
}

// The crosshair's right arm: a white bar on the centre row, right of the centre; how far out it sits.
float crosshairGap(const DrawList& list) {
    // A negative result means that no crosshair was found, and the scope test relies on that. The
    // exact white at 0.95 opacity and the narrow strip right of the centre keep other rectangles
    // out.
    float gap = -1.f;
    for (const UiDraw& d : list.ui)
        if (d.kind == UiKind::Rect && d.color == glm::vec4(1.f, 1.f, 1.f, 0.95f) &&
            std::abs(d.center.y - 540.f) < 1.f && d.center.x > 960.f && d.center.x < 1100.f)
            gap = d.center.x - 960.f;
    return gap;
}

TEST_F(RangeFrame, CrosshairTightensWhileAimingAndTheSniperScopes) {
    Gun* gun = weaponselector::instance->current();
    ASSERT_NE(gun, nullptr);
    build(0);
    float rest = crosshairGap(list);
    ASSERT_GT(rest, 0.f) << "a crosshair at the centre";
    gun->aiming = true;
    // The crosshair is read after the second build, 0.45 s later, so that it has had time to close
    // in.
    build(0.05);
    build(0.5);
    float aimed = crosshairGap(list);
    EXPECT_GT(aimed, 0.f);
    EXPECT_LT(aimed, rest - 15.f) << "it closes in while aiming";
    EXPECT_FLOAT_EQ(list.fieldOfView, find("MainCamera")->getComponent<Camera>()->fieldOfView)
        << "no zoom but the scope's";
    gun->aiming = false;

    // The sniper aimed: the view narrows, a black mask with a round window, no crosshair, no gun.
    weaponselector::instance->guns[0]->gameObject()->setActive(false);
    // The change of weapon is made by switching the gun objects off and on, and the builder has to
    // follow it. The first gun is taken out of aim above, so the scope can come from the sniper
    // alone.
    Gun* sniper = weaponselector::instance->guns[3].get();
    sniper->gameObject()->setActive(true);
    sniper->aiming = true;
    build(1.0);
    build(1.5);
    EXPECT_LT(list.fieldOfView, find("MainCamera")->getComponent<Camera>()->fieldOfView * 0.5f);
    EXPECT_TRUE(list.viewModel.empty());
    EXPECT_LT(crosshairGap(list), 0.f);
    int mask = 0;
    for (const UiDraw& d : list.ui)
        if (d.kind == UiKind::Poly && d.color == glm::vec4(0.f, 0.f, 0.f, 1.f)) {
            ++mask;
            // The corners of the mask's pieces all have to stay more than 400 pixels from the
            // centre, which leaves the round window open; the count below asks for enough pieces
            // to go round it.
            for (glm::vec2 p : d.points)
                EXPECT_GT(glm::distance(p, glm::vec2(960.f, 540.f)), 400.f) << "the window is clear";
        }
    EXPECT_GT(mask, 20);
}

TEST_F(RangeFrame, GunInHandAimsKicksAndFlashes) {
    // Four different models, each of several parts.
    std::set<size_t> sizes;
    for (int i = 0; i < kGunModels; ++i) {
        EXPECT_GE(gunModel(i).size(), 6u) << i;
        // The number of parts serves as a simple fingerprint: two of the four models may have the
        // same number and still differ, so three distinct sizes are enough.
        sizes.insert(gunModel(i).size());
    }
    EXPECT_GE(sizes.size(), 3u);
    EXPECT_TRUE(gunModel(kGunModels).empty());

    Gun* gun = weaponselector::instance->current();
    glm::vec3 eye = find("MainCamera")->transform.position();
    auto centreOfGun = [&] {
        glm::vec3 sum(0.f);
        int lit = 0;
        // Just the lit parts are averaged. The muzzle flash is unlit and sits at the front, and
        // would pull the centre forward at the moment when the kick back is measured.
        for (const MeshDraw& d : list.viewModel)
            if (!d.unlit) sum += translation(d.model), ++lit;
        return lit ? sum / static_cast<float>(lit) : sum;
    };
    auto flashes = [&] {
        int n = 0;
        for (const MeshDraw& d : list.viewModel) n += d.unlit;
        return n;
    };
    build(0);
    glm::vec3 hip = centreOfGun();
    size_t lights = list.lights.size();
    EXPECT_EQ(flashes(), 0);
    gun->aiming = true;
    build(0.1);
    build(0.6);
    glm::vec3 aimed = centreOfGun();
    glm::vec3 right = find("MainCamera")->transform.right();
    // Projecting onto the camera's right gives how far the gun sits to the side of the eye. The
    // absolute value lets it be on either side; aiming has to bring it at least 0.1 closer to the
    // middle.
    EXPECT_LT(std::abs(glm::dot(aimed - eye, right)), std::abs(glm::dot(hip - eye, right)) - 0.1f)
        << "aimed, it comes to the middle";

    // A round leaves: the gun kicks back towards the eye and the muzzle flashes and lights the room.
    gun->currentammo -= 1;
    build(0.61);
    EXPECT_GT(flashes(), 0);
    // The flash adds one light unless the list is already full, in which case it stays at
    // kMaxLights.
    EXPECT_EQ(list.lights.size(), std::min(lights + 1, kMaxLights));
    glm::vec3 forward = find("MainCamera")->transform.forward();
    EXPECT_LT(glm::dot(centreOfGun() - eye, forward), glm::dot(aimed - eye, forward) - 0.02f);
    build(1.5);
    EXPECT_EQ(flashes(), 0) << "the flash is over";
    // The gun is still being aimed, so the place it returns to is the aimed one, not the hip.
    EXPECT_NEAR(glm::dot(centreOfGun() - eye, forward), glm::dot(aimed - eye, forward), 1e-3f) << "and the gun is back";
    gun->currentammo += 1;
}

TEST_F(RangeFrame, ButtonsGreyWhenNotInteractable) {
    find("LevelCompletePanel")->setActive(true);
    GameObject* next = find("LevelCompletePanel/Next");
    auto* rt = next->getComponent<RectTransform>();
    Color own = next->getComponent<Image>()->color;
    build(0);                               // it opens here
    build(DrawListBuilder::kSlideSeconds);  // and has slid in
    auto r = uiAt(rt->screenCenter(), rt->size);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->color, glm::vec4(own.r, own.g, own.b, own.a));
    // Greyed means equal red, green and blue. The comparison with the button's own colour is
    // needed too, as an image that was grey to begin with would pass the first two checks
    // unchanged.
    next->getComponent<Button>()->interactable = false;
    build(DrawListBuilder::kSlideSeconds);  // slid in
    r = uiAt(rt->screenCenter(), rt->size);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0]->color.r, r[0]->color.g);
    EXPECT_FLOAT_EQ(r[0]->color.g, r[0]->color.b);
    EXPECT_NE(r[0]->color, glm::vec4(own.r, own.g, own.b, own.a));
}

TEST_F(RangeFrame, HitBadgePopsOnShowScoreThenGoes) {
    GameObject* badge = find("HitScoreGO");
    ASSERT_NE(badge, nullptr);
    glm::vec2 centre = badge->getComponent<RectTransform>()->screenCenter();
    // Texts are left out because they are sized by their font; the badge's shapes carry a size
    // that can be compared with the layout.
    auto badgeDraws = [&] {
        std::vector<const UiDraw*> found;
        for (const UiDraw& d : list.ui)
            if (near(d.center, centre, 1.f) && d.kind != UiKind::Text) found.push_back(&d);
        return found;
    };
    build(10.0);
    EXPECT_TRUE(badgeDraws().empty()) << "no badge before the first hit";
    badge->getComponent<Animator>()->setTrigger("showScore");
    // Built again at the same moment, so the builder sees the trigger at 10.0 and the cases count
    // from there: after 0.15 s the badge is larger than its layout size, after 0.6 s it has
    // settled, and after 1.6 s it is gone.
    build(10.0);
    struct Case {
        double at;
        bool shown;
        float minScale, maxScale;
    } cases[] = {{10.15, true, 1.15f, 1.3f}, {10.6, true, 0.99f, 1.01f}, {11.6, false, 0, 0}};
    for (const Case& c : cases) {
        build(c.at);
        auto d = badgeDraws();
        EXPECT_EQ(!d.empty(), c.shown) << c.at;
        // There is no draw to measure here; if one was due, the line above has already recorded
        // the failure.
        if (d.empty()) continue;
        float scale = d[0]->size.x / badge->find("Background")->getComponent<RectTransform>()->size.x;
        EXPECT_GE(scale, c.minScale) << c.at;
        EXPECT_LE(scale, c.maxScale) << c.at;
    }
}

TEST_F(RangeFrame, NewestHitSlotFlashes) {
    GameObject* list1 = find("HitList");
    // Two slots are filled before the trigger fires, so the second is the newest and is the one to
    // flash, while the first has to stay as it is.
    find("HitList/Slot1")->getComponent<Text>()->text = "9";
    find("HitList/Slot2")->getComponent<Text>()->text = "15";
    list1->getComponent<Animator>()->setTrigger("hit");
    build(5.0);
    build(5.1);
    // The text must be in the list, as textIndex gives -1 otherwise and the cast would turn that
    // into a huge index. That is why the assertion comes before the first use.
    auto slotDraw = [&](const std::string& text) -> const UiDraw& {
        return list.ui[static_cast<size_t>(textIndex(text))];
    };
    ASSERT_GE(textIndex("15"), 0);
    EXPECT_GT(slotDraw("15").scale, 1.2f) << "the newest entry grows";
    EXPECT_NE(slotDraw("15").color, glm::vec4(1.f)) << "and glows";
    EXPECT_FLOAT_EQ(slotDraw("9").scale, 1.f);
    build(5.7);
    EXPECT_FLOAT_EQ(slotDraw("15").scale, 1.f);
    EXPECT_EQ(slotDraw("15").color, glm::vec4(1.f));
}

TEST_F(RangeFrame, StarsShowTheEarnedCountOneAfterAnotherAndTheRestAsRims) {
    find("LevelCompletePanel")->setActive(true);
    GameObject* stars = find("LevelCompletePanel/Stars");
    ASSERT_NE(stars, nullptr);
    stars->setActive(true);
    const glm::vec2 row = stars->getComponent<RectTransform>()->screenCenter();
    build(1.0);
    stars->getComponent<StarEffect>()->play(2);
    // Solid stars, and the outline pieces (grey-blue polygons along the row) of the others.
    struct Seen {
        int solid = 0, rim = 0;
    };
    // Rebuilds at the given time and counts both kinds in one pass. The three stars have to add
    // up: one solid and two rims of ten pieces early on, two solid and one rim at the end.
    auto seen = [&](double now) {
        build(now);
        Seen s;
        for (const UiDraw& d : list.ui) {
            if (d.kind == UiKind::Star) ++s.solid;
            // (the glints round a star that pops in are polygons too, of their own pale gold)
            bool rimColour = d.color.b > d.color.r + 0.05f;
            if (d.kind == UiKind::Poly && rimColour && std::abs(d.center.y - row.y) < 60.f &&
                std::abs(d.center.x - row.x) < 200.f)
                ++s.rim;
        }
        return s;
    };
    // Half a stagger is too early for the second star, which starts a whole stagger after the
    // first.
    Seen early = seen(1.0 + DrawListBuilder::kStarStagger * 0.5);
    EXPECT_EQ(early.solid, 1) << "the second star pops in after the first";
    EXPECT_EQ(early.rim, 20) << "the two not yet in show as rims of ten pieces";
    Seen settled = seen(3.0);
    EXPECT_EQ(settled.solid, 2) << "two of three earned";
    EXPECT_EQ(settled.rim, 10) << "the third one's rim, hollow";
}

TEST_F(RangeFrame, ImpactsPuffExplosionsFlashAndWinsRainConfetti) {
    Scene& scene = runner->engine().scenes().active();
    // The comma makes the build run before the size is read, so the baseline comes from that build
    // and not from an empty list.
    size_t world = (build(49.0), list.transparent.size());
    size_t opaque = list.opaque.size(), lights = list.lights.size();
    GameObject* hit = scene.createObject("Impact_wood");
    hit->transform.localPosition = {1, 2, 3};
    auto* fx = hit->addComponent<Effect>();
    fx->kind = "wood";
    // The first build notices the new effect and the second, 0.1 s later, shows it under way.
    build(50.0);
    build(50.1);
    EXPECT_GT(list.transparent.size(), world) << "dust off the impact";
    // The effect's draws are expected after those of the scene, so the ones from the old count
    // onwards are the dust and must lie near the impact.
    for (size_t i = world; i < list.transparent.size(); ++i)
        EXPECT_LT(glm::length(translation(list.transparent[i].model) - glm::vec3(1, 2, 3)), 1.f);
    build(51.0);
    EXPECT_EQ(list.transparent.size(), world) << "and settled";
    // Switched off so that it cannot add to the counts taken for the explosion.
    hit->setActive(false);

    GameObject* blast = scene.createObject("Explosion");
    blast->transform.localPosition = {0, 0, 10};
    blast->addComponent<Effect>()->kind = "explosion";
    build(60.0);
    build(60.1);
    bool flash = false;
    for (const MeshDraw& d : list.transparent) flash |= d.unlit;
    EXPECT_TRUE(flash) << "a ball of fire";
    // The light list may have been full already, so the expected growth is capped at kMaxLights.
    EXPECT_GE(list.lights.size(), std::min(lights + 1, kMaxLights));
    build(61.0);
    EXPECT_GE(list.opaque.size(), opaque + 8) << "debris";
    build(70.0);
    EXPECT_EQ(list.opaque.size(), opaque) << "all gone after a few seconds";
    blast->setActive(false);

    // Confetti over the complete panel while its stars play, none when none were earned.
    find("LevelCompletePanel")->setActive(true);
    GameObject* stars = find("LevelCompletePanel/Stars");
    stars->setActive(true);
    auto pieces = [&](double now) {
        build(now);
        int n = 0;
        // Confetti is recognised by its shape, a rectangle 9 pixels high and at most 16 wide. A
        // change to the size of the pieces has to be made here too, or the count falls to 0.
        for (const UiDraw& d : list.ui)
            n += d.kind == UiKind::Rect && std::abs(d.size.y - 9.f) < 0.01f && d.size.x <= 16.f;
        return n;
    };
    build(80.0);
    stars->getComponent<StarEffect>()->play(3);
    EXPECT_EQ(pieces(80.0), 0);
    EXPECT_GT(pieces(81.0), 20);
    EXPECT_EQ(pieces(90.0), 0);
}

TEST_F(RangeFrame, ImpactMarksSitOnTheirPoseAndFade) {
    Scene& scene = runner->engine().scenes().active();
    struct Case {
        const char* kind;
        bool marked;
    } cases[] = {{"normal", true}, {"wood", true}, {"concrete", true}, {"nodecal", false}};
    for (const Case& c : cases) {
        GameObject* g = scene.createObject(std::string("Impact_") + c.kind);
        g->transform.localPosition = {1, 2, 3};
        // This constructor makes the rotation that takes the first vector to the second, so the
        // object's own up axis, the normal of the mark, ends up pointing along -z.
        g->transform.localRotation = glm::quat(glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));  // normal towards the shooter
        auto* fx = g->addComponent<Effect>();
        fx->kind = c.kind;
        fx->lifetime = 5.f;
        build(100.0);
        ASSERT_EQ(list.decals.size(), c.marked ? 1u : 0u) << c.kind;
        if (c.marked) {
            const DecalDraw& d = list.decals[0];
            glm::vec3 at = translation(d.model);
            EXPECT_LT(at.z, 3.f) << "lifted off the surface along its normal";
            // The mark sits 0.01 off the wall. Lying exactly in the surface, the two would compete
            // for the same depth and flicker.
            EXPECT_NEAR(glm::length(at - glm::vec3(1, 2, 3)), 0.01f, 1e-4f);
            EXPECT_GT(d.color.a, 0.5f);
            float fresh = d.color.a;
            // The age is now 4.5 of the 5 seconds of life, late enough for the fading to show.
            build(104.5);
            ASSERT_EQ(list.decals.size(), 1u);
            EXPECT_LT(list.decals[0].color.a, fresh * 0.6f) << "fades towards the end of its life";
        }
        // Without this the mark would stay in the list, and the next case would find two where
        // exactly one is expected, or one where there should be none.
        g->setActive(false);
    }
}

TEST_F(RangeFrame, HallDetailsAndLampsAreModels) {
    build(0);
    int details = 0, beams = 0;
    for (const MeshDraw& d : list.opaque) {
        if (d.scenery == static_cast<int>(SceneryModel::HallDetails)) ++details;
        if (d.scenery == static_cast<int>(SceneryModel::HallBeams)) {
            ++beams;
            EXPECT_FALSE(d.castsShadow) << "overhead: the beams would shade the hall";
        }
    }
    EXPECT_EQ(details, 1);
    EXPECT_EQ(beams, 1);
    int lamps = 0;
    for (auto& o : runner->engine().scenes().active().objects()) {
        const Light* light = o->getComponent<Light>();
        if (!light || o->name.rfind("Lamp", 0) != 0) continue;
        ++lamps;
        glm::vec3 at = o->transform.position();
        bool model = false, bulb = false;
        for (const MeshDraw& d : list.opaque) {
            // Lamps are matched by place, within 0.1, because a draw does not say which object it
            // came from.
            if (glm::length(translation(d.model) - at) > 0.1f) continue;
            model |= d.scenery == static_cast<int>(SceneryModel::Lamp);
            // A scenery index below 0 marks a plain shape rather than a model, so the bulb is an
            // unlit sphere of its own beside the lamp's model. Being unlit, it looks bright
            // whatever light falls on it.
            bulb |= d.unlit && d.shape == MeshShape::Sphere && d.scenery < 0;
        }
        EXPECT_TRUE(model && bulb) << o->path();
    }
    // The exact count also proves that the loop found lamps at all; a renamed object would
    // otherwise be skipped in silence.
    EXPECT_EQ(lamps, 4);
}

TEST(TournamentFrame, SpectatorsBirdsAndFieldAreModelsWhereTheirObjectsStand) {
    std::ostringstream out;
    // Mode 2 is needed here, so this test starts its own runner instead of using the fixture,
    // which opens the range.
    auto runner = startLevel(out, 2, 1);
    runner->frames(30);
    DrawListBuilder builder;
    DrawList list;
    builder.build(runner->engine().scenes(), 0, list);
    auto count = [&](SceneryModel m) {
        return std::count_if(list.opaque.begin(), list.opaque.end(),
                             [m](const MeshDraw& d) { return d.scenery == static_cast<int>(m); });
    };
    EXPECT_EQ(count(SceneryModel::FieldDetails), 1);
    EXPECT_EQ(count(SceneryModel::BirdBody), 3);
    EXPECT_EQ(count(SceneryModel::BirdWing), 6);
    int fans = 0;
    for (auto& o : runner->engine().scenes().active().objects()) {
        // The parent's name has to be spelt as the scene spells it. A mismatch would skip all the
        // fans, which the count after the loop would show.
        if (!o->parent() || o->parent()->name != "Audiance" || o->name.rfind("Fan", 0) != 0) continue;
        ++fans;
        const Color c = o->getComponent<MeshRenderer>()->color;
        bool found = false;
        for (const MeshDraw& d : list.opaque)
            found |= d.scenery == static_cast<int>(SceneryModel::Figure) &&
                     glm::length(translation(d.model) - o->transform.position()) < 1e-4f &&
                     d.color == glm::vec4(c.r, c.g, c.b, c.a);
        EXPECT_TRUE(found) << o->path() << ": a figure in its shirt colour where the fan stands";
    }
    EXPECT_EQ(fans, 12);
    // Together with the check of each fan this rules out figures that belong to nobody.
    EXPECT_EQ(count(SceneryModel::Figure), 12);
}

TEST(DrawListBuilder, CapsuleIsATubeBetweenTwoHalfSpheres) {
    Engine engine;
    GameObject* g = engine.scenes().active().createObject("Pill");
    g->transform.localPosition = {0, 5, 0};
    auto* mr = g->addComponent<MeshRenderer>();
    mr->shape = MeshShape::Capsule;
    // The first size is the radius and the second the whole height with both round ends. The end
    // spheres therefore sit half the tube's length from the centre, at 5 - 1 = 4 and 5 + 1 = 6.
    mr->size = {0.5f, 3.f, 0.5f};
    DrawListBuilder b;
    DrawList list;
    b.build(engine.scenes(), 0, list);
    ASSERT_EQ(list.opaque.size(), 3u);
    int tubes = 0;
    std::vector<float> ends;
    for (const MeshDraw& d : list.opaque) {
        if (d.shape == MeshShape::Cylinder) {
            ++tubes;
            EXPECT_NEAR(glm::length(glm::vec3(d.model[1])), 2.f, 1e-5f);  // 3 - 2 x 0.5
            EXPECT_NEAR(glm::length(glm::vec3(d.model[0])), 0.5f, 1e-5f);
        } else {
            EXPECT_EQ(d.shape, MeshShape::Sphere);
            EXPECT_NEAR(glm::length(glm::vec3(d.model[0])), 0.5f, 1e-5f);
            ends.push_back(translation(d.model).y);
        }
    }
    EXPECT_EQ(tubes, 1);
    // The order in which the two ends are drawn does not matter, so they are sorted before being
    // compared.
    std::sort(ends.begin(), ends.end());
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 4.f, 1e-5f);
    EXPECT_NEAR(ends[1], 6.f, 1e-5f);
    EXPECT_FALSE(list.hasCamera);
}

TEST(TextCache, MissingFontIsLoggedAndDrawsNothing) {
    // The log is shared by the whole process; it is emptied so that the line looked for below can
    // only come from this cache.
    Log::clear();
    TextCache cache("/nonexistent/fonts/NoSuchFont.ttf");
    EXPECT_FALSE(cache.available());
    EXPECT_EQ(cache.get("15", 24), nullptr);
    EXPECT_TRUE(Log::contains("NoSuchFont.ttf not found"));
}

// ---- sound ----------------------------------------------------------------------------------

TEST(Sound, StoreVolumeByKindOfClip) {
    PrefsStore prefs(":memory:");
    EXPECT_FLOAT_EQ(storeVolumeFor("music_range", prefs), 1.f) << "unset means full";
    EXPECT_FLOAT_EQ(storeVolumeFor("gun_shot", prefs), 1.f);
    prefs.setFloat(keys::Music, 0.25f);
    prefs.setFloat(keys::Sound, 0.5f);
    // What selects the music volume is the prefix with its underscore: "musical" starts with the
    // same letters but still follows the sound setting.
    struct Case {
        const char* clip;
        float want;
    } cases[] = {{"music_range", 0.25f},
                 {"music_tournament", 0.25f},
                 {"gun_shot", 0.5f},
                 {"callout_15", 0.5f},
                 {"musical", 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(storeVolumeFor(c.clip, prefs), c.want) << c.clip;
    // A stored value above 1 is limited to full volume when it is read.
    prefs.setFloat(keys::Music, 3.f);
    EXPECT_FLOAT_EQ(storeVolumeFor("music_range", prefs), 1.f);
}

// A WAV the client can play: RIFF/WAVE, PCM, 22050 Hz, mono, 16-bit, some samples.
std::string wavProblem(const std::string& path) {
    // Returns an empty text when the file is good and otherwise the first problem found, so a
    // failed comparison prints the reason.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        // WAV numbers have their low byte first: 22050 is stored as 0x22, 0x56. The casts to
        // uint8_t matter, as a plain char may be signed and bytes from 0x80 up would then fill the
        // upper bits.
        return static_cast<unsigned>(static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // 44 bytes is the smallest usual header: 12 for RIFF/WAVE, 24 for the format chunk and 8 for
    // the head of the data chunk. The length is tested first so that the comparisons stay within
    // the text.
    if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return "not RIFF/WAVE";
    // The chunks start after the 12 byte file header. Each has a four letter name and a length
    // before its contents, so chunks of other kinds can be stepped over wherever they stand.
    size_t at = 12;
    bool fmt = false;
    while (at + 8 <= data.size()) {
        std::string id = data.substr(at, 4);
        size_t len = u32(at + 4);
        if (id == "fmt ") {
            // Counted from the start of the chunk, the format code is at 8, the channels at 10,
            // the rate at 12 and the bits per sample at 22.
            if (u16(at + 8) != 1 || u16(at + 10) != 1 || u32(at + 12) != 22050 || u16(at + 22) != 16)
                return "not 22050 Hz mono 16-bit PCM";
            fmt = true;
        } else if (id == "data") {
            if (!fmt) return "data before fmt";
            if (len < 200 || at + 8 + len > data.size()) return "no samples";
            return "";
        }
        // Chunks are padded to an even length, and the stored length leaves the padding out: one
        // of 5 bytes takes 8 + 5 + 1 = 14. Without the extra byte the next name would be read one
        // place off.
        at += 8 + len + (len & 1);
    }
    return "no data chunk";
}

TEST(Sound, EveryClipTheGamePlaysHasAFile) {
    std::set<std::string> clips = {"gun_shot",      "empty_click",  "cheer",       "applause",
                                   "level_fail",    "crowd_cheer",  "music_range", "music_tournament",
                                   "footstep_walk", "footstep_run", "jump",        "land",
                                   "hurt_1",        "hurt_2",       "hurt_3",      "callout_15"};
    for (int n = 0; n <= 10; ++n) clips.insert("callout_" + std::to_string(n));
    // And whatever a won range level and a tournament level actually ask for.
    AudioSource::sink() = [&clips](const AudioEvent& e) { clips.insert(e.clip); };
    for (int mode : {1, 2}) {
        std::ostringstream out;
        auto runner = startLevel(out, mode, 1);
        runner->frames(2);
        runner->shoot("15");
        runner->frames(36);
        runner->shoot("15");
        runner->frames(200);
    }
    AudioSource::sink() = nullptr;
    size_t total = 0;
    for (const std::string& clip : clips) {
        std::string path = std::string(RINGSHOT_DATA_DIR) + "/sounds/" + clip + ".wav";
        EXPECT_EQ(wavProblem(path), "") << path;
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        // The file is opened at its end, so the position is its size. A missing file adds nothing,
        // and wavProblem has already reported it.
        total += f ? static_cast<size_t>(f.tellg()) : 0;
    }
    EXPECT_GE(clips.size(), 27u);
    // The limit is for all the clips together: 2 << 20 is 2097152 bytes.
    EXPECT_LT(total, 2u << 20) << "the clips stay small";
}

}  // namespace

TEST(SoundClips, EachGunItsReportEachSurfaceItsImpactAndTheFilesExist) {
    std::set<std::string> reports;
    // The names go into a set, so two guns with the same report would leave it with fewer than
    // four.
    for (int gun = 0; gun < 4; ++gun) reports.insert(shotClipFor("gun_shot", gun));
    EXPECT_EQ(reports.size(), 4u);
    // A gun number past the last one gives back the name that was asked for, while -1 has a
    // meaning of its own. Clips other than the shot pass through unchanged whatever the gun.
    EXPECT_EQ(shotClipFor("gun_shot", 4), "gun_shot");
    EXPECT_EQ(shotClipFor("gun_shot", -1), "cannon_boom") << "no gun in hand: the cannon";
    EXPECT_EQ(shotClipFor("empty_click", 1), "empty_click");
    // An empty name means that there is no impact clip to play, so this kind is left out of the
    // list of files checked below.
    EXPECT_EQ(impactClipFor("explosion"), "");
    EXPECT_NE(impactClipFor("wood"), impactClipFor("metal"));
    EXPECT_EQ(impactClipFor("glass"), impactClipFor("normal"));
    std::vector<std::string> clips(reports.begin(), reports.end());
    for (const char* k : {"wood", "concrete", "metal", "nodecal", "water", "normal", "melee"})
        clips.push_back(impactClipFor(k));
    clips.push_back("ui_click");
    clips.push_back(shotClipFor("gun_shot", -1));
    // This asks just whether the file can be opened; the format is not looked at here.
    for (const std::string& c : clips)
        EXPECT_TRUE(std::ifstream(std::string(RINGSHOT_DATA_DIR) + "/sounds/" + c + ".wav").good()) << c;
}
