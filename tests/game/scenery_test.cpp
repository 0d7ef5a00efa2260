// Targets and scenery as the player meets them: explosive and sliding targets, explosions that
// hurt the player, the cheering crowd, the blinking birds, flickering lamps and dissolving props.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/time.h"
#include "level_start.h"
#include "scenery/audiance.h"
#include "scenery/birds.h"
#include "player/camerarotate.h"
#include "player/explosion_force.h"
#include "scenery/lightflicker.h"
#include "player/moving_target.h"
#include "player/playercontroller.h"
#include "scenery/shader_change_test.h"
#include "player/target_hit_bul_eye.h"
#include "scenes/layouts.h"

namespace rs {
namespace {

// Steps scenery behaviours through time in frames of a sixtieth of a second and checks the scene
// after a counted number of them. SceneryTest drives a bare Engine with objects put together by
// hand; SceneryInLevel has a Runner start a level and shoots at named targets. A behaviour is set
// going by a hit, a message or its first frame, and is then sampled around the moment a change is
// due. The log, the random seed and the static instance references are shared beyond a single
// object.
constexpr float kFrame = 1.f / 60.f;

// A bare engine and scene, for behaviours that need nothing of a level.
class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() {
        Log::setEcho(false);
        Log::clear();
    }
    Engine engine;
    Scene& scene() { return engine.scenes().active(); }
    // Rounds to the nearest frame count, since the float quotient can land a hair under a whole
    // number and a plain cast would then lose a frame: 0.1 s is 6 frames, 1.4 s is 84.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    // Gravity is off so that a body nobody pushes keeps a speed of exactly 0, which the blast test
    // compares against.
    GameObject* looseBody(const std::string& name, glm::vec3 at) {
        GameObject* g = scene().createObject(name);
        g->transform.localPosition = at;
        ColliderDef d;
        d.shape = ColliderShape::Sphere;
        d.size = glm::vec3(0.2f);
        g->addComponent<Collider>(d);
        g->addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        return g;
    }
};

TEST_F(SceneryTest, AnExplosiveTargetBlastsEveryBodyInReachOnEachHitUntilItGoes) {
    GameObject* drum = scene().createObject("Drum");
    drum->addComponent<Collider>();
    auto* bulEye = drum->addComponent<TargetHitBulEye>();
    // The places bracket the reach: 4.5 units away is still pushed, 5.5 is not. They lie on
    // different axes, so a push in one fixed direction would fail.
    struct Case {
        glm::vec3 at;
        bool pushed;
    } cases[] = {
        {{1, 0, 0}, true}, {{0, 0, -3}, true}, {{0, 4.5f, 0}, true}, {{5.5f, 0, 0}, false}, {{0, 0, 9}, false}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(looseBody("Body", c.at)->getComponent<Rigidbody>());
    engine.frame(kFrame);

    bulEye->TargetHitByPlayer();
    engine.frame(kFrame);
    std::vector<float> firstSpeed;
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        glm::vec3 v = bodies[i]->velocity();
        firstSpeed.push_back(glm::length(v));
        if (cases[i].pushed) {
            EXPECT_GT(firstSpeed.back(), 0.1f);
            EXPECT_GT(glm::dot(v, cases[i].at), 0.f) << "away from the target";
        } else {
            EXPECT_FLOAT_EQ(firstSpeed.back(), 0.f);
        }
    }
    EXPECT_GT(firstSpeed[0], firstSpeed[1]) << "nearer bodies are pushed harder";

    // A second hit inside the 0.2 s blasts again, from where the target still stands.
    bulEye->TargetHitByPlayer();
    engine.frame(kFrame);
    // The pushes have to add up: a blast that merely set the speed anew would not clear the 0.1
    // margin over the first one.
    EXPECT_GT(glm::length(bodies[0]->velocity()), firstSpeed[0] + 0.1f);
    // This makes 8 frames since the first hit, about 0.13 s, so the drum must still stand. The
    // next 9 make 17, about 0.28 s, which is past 0.2 s counted from either hit.
    run(0.1f);
    EXPECT_NE(scene().find("Drum"), nullptr) << "still there before 0.2 s";
    run(0.15f);
    EXPECT_EQ(scene().find("Drum"), nullptr);
    EXPECT_TRUE(Log::contains("no explosion template")) << "a missing template is told, not fatal";
}

// The component is new each round, so whatever keeps a clip from following itself has to travel in
// explodeSounds; that is why the list is copied back from one blast and handed to the next.
TEST_F(SceneryTest, ExplosionSoundsNeverRepeatBackToBack) {
    std::vector<AudioClip> sounds = {{"explode_1", 1.f}, {"explode_2", 1.f}, {"explode_3", 1.f}};
    std::string last;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        GameObject* g = scene().createObject("Explosion");
        auto* source = g->addComponent<AudioSource>();
        auto* blast = g->addComponent<explosionForce>();
        blast->explodeSounds = sounds;
        engine.frame(kFrame);
        ASSERT_TRUE(source->isPlaying());
        EXPECT_NE(source->clip.name, last) << "explosion " << seed;
        EXPECT_GE(source->pitch, 0.9f);
        EXPECT_LE(source->pitch, 1.f);
        last = source->clip.name;
        sounds = blast->explodeSounds;  // the list, as the last explosion left it
        scene().destroy(g);
    }
}

// The hit lands on the face but removes its parent, the rig, and the face with it. The two runs
// look at 84 frames, or 1.4 s, and at 96 frames, or 1.6 s, on either side of the 1.5 s.
TEST_F(SceneryTest, ASlidingTargetsRigGoesOneAndAHalfSecondsAfterAHit) {
    GameObject* rig = scene().createObject("Rig");
    GameObject* face = scene().createObject("Face", rig);
    auto* target = face->addComponent<MovingTarget>();
    engine.frame(kFrame);
    EXPECT_EQ(MovingTarget::instance.get(), target);
    target->TargetHitByPlayer();
    run(1.4f);
    EXPECT_NE(scene().find("Rig"), nullptr);
    run(0.2f);
    EXPECT_EQ(scene().find("Rig"), nullptr);
    EXPECT_FALSE(MovingTarget::instance);

    // Without a rig it says so and stays.
    GameObject* loose = scene().createObject("Loose");
    loose->addComponent<MovingTarget>()->TargetHitByPlayer();
    run(2.f);
    EXPECT_NE(scene().find("Loose"), nullptr);
    EXPECT_TRUE(Log::contains("no parent rig"));
}

TEST_F(SceneryTest, TheCrowdCheersAndStopsToTheLastMember) {
    GameObject* crowd = scene().createObject("Audiance");
    auto* cheer = crowd->addComponent<AudianceCheer>();
    std::vector<Animator*> members;
    for (int i = 0; i < 6; ++i) {
        GameObject* fan = scene().createObject("Fan" + std::to_string(i), crowd);
        members.push_back(fan->addComponent<Animator>());
        fan->addComponent<AudianceUpDown>();
    }
    GameObject* grandchild = scene().createObject("Hat", crowd->find("Fan0"));
    auto* hat = grandchild->addComponent<Animator>();
    scene().createObject("Banner", crowd);  // no AudianceUpDown: told and passed over
    engine.frame(kFrame);
    EXPECT_EQ(AudianceCheer::instance.get(), cheer);

    // The crowd is called by method name through a message, so renaming CallAudiance or
    // StopAudiance would break this without a compile error.
    crowd->sendMessage("CallAudiance");
    for (Animator* a : members) EXPECT_TRUE(a->getBool("LetsCheers"));
    // Counts the entry instead of reading it: a false value could also have been written, while a
    // count of 0 shows that nothing touched this Animator.
    EXPECT_FALSE(hat->bools.count("LetsCheers")) << "only direct children";
    crowd->sendMessage("StopAudiance");
    for (Animator* a : members) {
        EXPECT_TRUE(a->bools.count("LetsCheers"));
        EXPECT_FALSE(a->getBool("LetsCheers"));
    }
    EXPECT_TRUE(Log::contains("Banner has no AudianceUpDown"));
}

// Whether each child of `g` is shown.
std::vector<bool> shown(GameObject* g) {
    std::vector<bool> out;
    for (Transform* c : g->transform.children()) out.push_back(c->gameObject()->activeSelf());
    return out;
}

TEST_F(SceneryTest, TnTBirdShowsItsFirstChildATenthAndItsSecondHalfASecondEveryCycle) {
    GameObject* parrot = scene().createObject("TnTBird");
    for (const char* name : {"FlashShort", "FlashLong"}) scene().createObject(name, parrot)->setActive(false);
    parrot->addComponent<TnTBird>();
    engine.frame(kFrame);
    const double t0 = Time::time();
    // Sample every frame for five cycles; skip samples a frame from a change.
    for (int f = 0; f < 60 * 5; ++f) {
        engine.frame(kFrame);
        double t = Time::time() - t0;
        std::vector<bool> s = shown(parrot);
        bool first = false, second = false, nearEdge = false;
        if (t >= 1.0 - kFrame) {
            // A cycle takes 0.7 s: the first child for 0.1 s, the second for 0.5 s, then 0.1 s
            // with neither. Adding one period keeps fmod's argument positive for a sample just
            // before 1 s. At t = 2.45 the sum is 2.15 and the phase 0.05, so the first child
            // shows; at t = 1.3 the phase is 0.3, so the second does.
            double phase = std::fmod(t - 1.0 + 0.7, 0.7);
            // The phase wraps, so the end of a cycle reads near 0.7 and the start of the next near
            // 0; both need listing. The margin of 1.5 frames is 25 ms on each side.
            for (double edge : {0.0, 0.1, 0.6, 0.7})
                if (std::abs(phase - edge) < 1.5 * kFrame) nearEdge = true;
            first = t >= 1.0 && phase < 0.1;
            second = t >= 1.0 && phase >= 0.1 && phase < 0.6;
        } else if (std::abs(t - 1.0) < 1.5 * kFrame) {
            nearEdge = true;
        }
        if (nearEdge) continue;
        ASSERT_EQ(s[0], first) << "first child at " << t << " s";
        ASSERT_EQ(s[1], second) << "second child at " << t << " s";
    }
}

TEST_F(SceneryTest, BirdsBlinkEveryTwoToFiveSecondsForAFifthOfASecond) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::seed(seed);
        GameObject* owl = scene().createObject("Owl");
        auto* mr = owl->addComponent<MeshRenderer>();
        auto* eyes = owl->addComponent<BirdSeye>();
        const Color open{1, 1, 0, 1}, shut{0.3f, 0.2f, 0.1f, 1};
        eyes->Blink = {open, shut};
        mr->color = open;
        GameObject* crow = scene().createObject("Crow");
        scene().createObject("Eyelids", crow)->setActive(false);
        auto* lids = crow->addComponent<BirdsEyeEnable>();
        engine.frame(kFrame);
        const double t0 = Time::time();
        for (BlinkingBird* b : std::initializer_list<BlinkingBird*>{eyes, lids}) {
            EXPECT_GE(b->repeatRate, 2.f);
            EXPECT_LE(b->repeatRate, 5.f);
        }
        // Watch one cycle and a bit: the eyes shut once, at r, for 0.2 s.
        double shutAt = -1, openAt = -1;
        // Long enough to see the eyes open again at r + 0.2, and over before another blink: r is
        // at least 2, so the next is due about 2r, well after r + 0.5.
        while (Time::time() - t0 < eyes->repeatRate + 0.5) {
            engine.frame(kFrame);
            bool isShut = mr->color.r == shut.r;
            // Keeps the first frame of each change. Both times start at -1, so a bird that never
            // shuts, or never opens again, fails the checks below.
            if (isShut && shutAt < 0) shutAt = Time::time() - t0;
            if (!isShut && shutAt >= 0 && openAt < 0) openAt = Time::time() - t0;
        }
        EXPECT_NEAR(shutAt, eyes->repeatRate, 1.5 * kFrame) << "seed " << seed;
        EXPECT_NEAR(openAt - shutAt, 0.2, 1.5 * kFrame) << "seed " << seed;
        scene().destroy(owl);
        scene().destroy(crow);
        engine.frame(kFrame);
    }
}

TEST_F(SceneryTest, FlickeringLampsStayWithinTheirRangeAndDoFlicker) {
    std::vector<Light*> lights;
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = scene().createObject("Lamp");
        lights.push_back(lamp->addComponent<Light>());
        lamp->addComponent<Lightflicker>();
    }
    float lo = 1e9f, hi = -1e9f;
    for (int f = 0; f < 60 * 20; ++f) {
        engine.frame(kFrame);
        for (Light* l : lights) {
            ASSERT_GE(l->intensity, 0.5f);
            ASSERT_LE(l->intensity, 2.5f);
            lo = std::min(lo, l->intensity);
            hi = std::max(hi, l->intensity);
        }
    }
    EXPECT_GT(hi - lo, 0.5f) << "the light moves";
    for (float row = 0.f; row <= 6.f; row += 0.37f)
        for (float t = 0.f; t < 50.f; t += 0.13f) {
            float n = Lightflicker::noise01(row, t);
            ASSERT_GE(n, 0.f);
            ASSERT_LE(n, 1.f);
        }
}

TEST_F(SceneryTest, ADissolveRunsFromOneToMinusOneOverTwoSeconds) {
    GameObject* prop = scene().createObject("Robot");
    std::vector<MeshRenderer*> parts;
    for (const char* name : {"Body", "Head"})
        parts.push_back(scene().createObject(name, prop)->addComponent<MeshRenderer>());
    // The visor hangs under the head, two levels below the component, so the dissolve has to reach
    // deeper than direct children.
    parts.push_back(scene().createObject("Visor", prop->find("Head"))->addComponent<MeshRenderer>());
    auto* dissolve = prop->addComponent<ShaderChangeTest>();
    // Reads with at(), so a part that was never given the value fails here instead of reading as a
    // 0 that could pass for the halfway point.
    auto value = [](MeshRenderer* mr) { return mr->materialFloats.at(ShaderChangeTest::kValue); };
    engine.frame(kFrame);
    EXPECT_TRUE(dissolve->isShaderApplied);
    // The value falls by one per second, so after n frames it is 1 - n/60: 0.983 after the first,
    // 0 after 60, -0.95 after 117. The first frame already counts, which is why the next run is
    // one frame short of a second. The last check of the flag comes at 123 frames, or 2.05 s.
    for (MeshRenderer* mr : parts) EXPECT_NEAR(value(mr), 1.f - kFrame, 1e-4f);
    run(1.f - kFrame);
    for (MeshRenderer* mr : parts) EXPECT_NEAR(value(mr), 0.f, 1e-3f);
    run(0.95f);
    EXPECT_TRUE(dissolve->isShaderApplied);
    EXPECT_LT(value(parts[0]), -0.9f);
    run(0.1f);
    EXPECT_FALSE(dissolve->isShaderApplied);
    float last = value(parts[0]);
    run(0.5f);
    EXPECT_EQ(value(parts[0]), last) << "it holds once the dissolve is over";
}

// In a level: the gun's shots reach the targets, and explosions reach the player.
class SceneryInLevel : public ::testing::Test {
protected:
    void start(int mode, int level) {
        runner_ = testing_support::startLevel(out_, mode, level, 1);
        runner_->frames(1);
    }
    Scene& scene() { return runner_->engine().scenes().active(); }
    std::ostringstream out_;
    std::unique_ptr<Runner> runner_;
};

TEST_F(SceneryInLevel, ShootingTheDrumBlowsItUpAndThrowsTheCratesAbout) {
    start(1, 5);
    GameObject* drum = scene().find("ExplosiveTarget");
    ASSERT_NE(drum, nullptr);
    std::vector<GameObject*> crates;
    for (int i = 1; i <= 3; ++i) crates.push_back(scene().find("LooseCrate" + std::to_string(i)));
    ASSERT_TRUE(runner_->shoot("ExplosiveTarget"));
    runner_->frames(2);
    EXPECT_NE(scene().find("Explosion"), nullptr);
    for (GameObject* crate : crates) {
        ASSERT_NE(crate, nullptr);
        EXPECT_GT(glm::length(crate->getComponent<Rigidbody>()->velocity()), 0.5f) << crate->name;
    }
    // With the two frames above this makes 17, about 0.28 s, past the 0.2 s the drum stays after a
    // hit. The sign follows it, hence the two frames more.
    runner_->frames(15);
    EXPECT_EQ(scene().find("ExplosiveTarget"), nullptr);
    runner_->frames(2);
    EXPECT_EQ(scene().find("DrumSign"), nullptr) << "its sign tidies itself away";
}

TEST_F(SceneryInLevel, AnExplosionNearThePlayerCostsAHundredAndFiftyAndKicksTheView) {
    start(1, 4);
    auto* pc = playercontroller::instance.get();
    ASSERT_NE(pc, nullptr);
    auto* view = scene().find("MainCamera")->getComponent<camerarotate>();
    glm::vec3 feet = pc->transform().position();
    // The harm ends somewhere between the two distances. The explosion is also raised by 1, so it
    // really is 6.08 and 3.16 units from the feet.
    struct Case {
        float distance;
        bool hurts;
    } cases[] = {{6.f, false}, {3.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Set afresh for each case, so the cost is read from a known 1000: in reach 150 go and
        // about 850 stay, out of reach the number must be exact.
        pc->hitpoints = 1000.f;
        float kickBefore = view->rotationY;
        instantiate(scene(), explosion(), feet + glm::vec3(0.f, 1.f, c.distance), glm::quat(1, 0, 0, 0));
        runner_->frames(1);
        if (c.hurts) {
            EXPECT_NEAR(pc->hitpoints, 850.f, 2.f);
            EXPECT_GT(view->rotationY, kickBefore + 1.f);
        } else {
            EXPECT_EQ(pc->hitpoints, 1000.f);
        }
        runner_->frames(60 * 6);  // the explosion goes after its 5 s
    }
    EXPECT_EQ(scene().find("Explosion"), nullptr);
}

TEST_F(SceneryInLevel, ABigScoreInTheTournamentCheersTheCrowdForFourSeconds) {
    start(2, 1);
    GameObject* crowd = scene().find("Audiance");
    ASSERT_NE(crowd, nullptr);
    // An empty crowd would satisfy everyone() for true and for false alike, without one animator
    // being read.
    ASSERT_GT(crowd->transform.childCount(), 0);
    // True when no member differs from the asked state, so a crowd that is half cheering fails
    // both ways.
    auto everyone = [&](bool cheering) {
        for (Transform* t : crowd->transform.children())
            if (t->gameObject()->getComponent<Animator>()->getBool("LetsCheers") != cheering) return false;
        return true;
    };
    ASSERT_TRUE(runner_->shoot("15"));
    EXPECT_TRUE(everyone(true));
    runner_->frames(60 * 3);
    EXPECT_TRUE(everyone(true));
    runner_->frames(66);  // four seconds of frame times add up a hair short of 4
    EXPECT_TRUE(everyone(false));
}

TEST_F(SceneryInLevel, AHitWobblesTheStandAndTakesASlidingTargetAway) {
    start(1, 6);
    ASSERT_NE(scene().find("SlidingTarget1"), nullptr);
    ASSERT_TRUE(runner_->shoot("SlidingTarget1"));
    Animator* wobble = scene().find("SlidingTarget1/Face")->getComponent<Animator>();
    EXPECT_EQ(wobble->triggerCount("Hit"), 1);
    runner_->frames(60 * 2);
    EXPECT_EQ(scene().find("SlidingTarget1"), nullptr);

    // The first target has gone and its Animator with it, so its trigger no longer enters the sum.
    // A total of 1 over the whole scene then means that the second shot set off one stand and no
    // other.
    ASSERT_TRUE(runner_->shoot("15"));
    int wobbles = 0;
    for (auto& o : scene().objects())
        if (auto* a = o->getComponent<Animator>()) wobbles += a->triggerCount("Hit");
    EXPECT_EQ(wobbles, 1) << "the stand that was hit";
}

}  // namespace
}  // namespace rs
