// The stands' physical reactions on small fixtures: the knock volume, TNT, breakables, springy
// surfaces, fast balls through thin targets; and a seeded bot that knocks the same counts twice.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cannon/cannon_levels.h"
#include "cannon/fire_ball_script.h"
#include "cannon/knock_counter.h"
#include "cannon/makepieces.h"
#include "cannon/pieces_explode.h"
#include "cannon/remove_bounce.h"
#include "cannon/tags.h"
#include "cannon/tnt_bomb.h"
#include "cannon_start.h"
#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "headless/cannon_bot.h"

namespace rs {
namespace {

// A bare world: a floor, a table and a knock volume over it, without the cannon scene.
class StandFixture : public ::testing::Test {
protected:
    // Builds the bare world anew for each test. The objects are made between beginBuild and
    // endBuild, and the counter's tables are filled there by hand because no cannon scene does it.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::reset();
        engine = std::make_unique<Engine>();
        engine->prefs().setInt(keys::Level, 1);
        scene().beginBuild();
        // Boxes are placed by their centre: the floor's top is at y 0 and the table's at y 1. Mass
        // 0 gives neither of them a body, so blasts and balls cannot move them.
        box("Floor", {0, -0.05f, 0}, {40, 0.1f, 40}, 0.f);
        box("Table", {0, 0.5f, 0}, {4, 1, 4}, 0.f);
        GameObject* v = scene().createObject("Volume");
        v->transform.localPosition = {0, 3.f, 0};
        // The cube reaches from y 0.9 to 5.1 and 2.1 to each side, a little past the table's edge
        // at 2. A target on the table therefore starts inside, and falling off takes it out.
        v->addComponent<Collider>(ColliderDef{.size = {4.2f, 4.2f, 4.2f}, .isTrigger = true});
        counter = v->addComponent<KnockCounter>();
        // Sixty entries are two stands for each of thirty levels. Fifty targets is far more than a
        // test here puts up, so no stand is won while one runs.
        counter->TargetPerLevel.assign(60, 50);
        counter->LevelCompleteScore.assign(60, 0);
        scene().endBuild();
    }
    Scene& scene() { return engine->scenes().active(); }
    // The position is the box's centre, so a box 0.6 high rests on the table at y 1.3. Without a
    // positive mass it gets a collider alone and stays where it is.
    GameObject* box(const std::string& name, glm::vec3 at, glm::vec3 size, float mass,
                    const std::string& tag = "Untagged") {
        GameObject* g = scene().createObject(name);
        g->tag = tag;
        g->transform.localPosition = at;
        g->addComponent<Collider>(ColliderDef{.size = size});
        if (mass > 0.f) g->addComponent<Rigidbody>(RigidbodyDef{.mass = mass});
        return g;
    }
    GameObject* ball(glm::vec3 at, glm::vec3 velocity) {
        GameObject* b = scene().createObject("Ball");
        b->tag = tags::FireBall;
        b->transform.localPosition = at;
        b->addComponent<Collider>(ColliderDef{.shape = ColliderShape::Sphere, .size = glm::vec3(0.2f)});
        auto* rb = b->addComponent<Rigidbody>(RigidbodyDef{.mass = 10.f, .continuous = true});
        b->addComponent<FireBallScript>();
        rb->setVelocity(velocity);
        return b;
    }
    // Runs whole frames at 60 a second and drops the remainder: 0.3 s is 18 frames.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine->frame(1.f / 60.f);
    }
    std::unique_ptr<Engine> engine;
    KnockCounter* counter = nullptr;
};

TEST_F(StandFixture, TntPushesTargetsOffTheTableAndTheyAreCountedOnce) {
    GameObject* tnt = box("TNT", {0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}, 1.f);
    auto* bomb = tnt->addComponent<TnTBomb>();
    GameObject* a = box("A", {-1.2f, 1.3f, 0}, {0.4f, 0.6f, 0.4f}, 1.f, tags::Target);
    GameObject* b = box("B", {1.2f, 1.3f, 0}, {0.4f, 0.6f, 0.4f}, 1.f, tags::Target);
    GameObject* plank = box("Plank", {0, 1.1f, 1.5f}, {1.f, 0.2f, 0.5f}, 2.f);
    // The bomb and the targets are destroyed during the test. A Ref then reads false, where the
    // raw pointers could no longer be used.
    Ref<GameObject> tntRef(tnt), aRef(a), bRef(b);
    run(0.5f);
    ASSERT_EQ(counter->counter, 0);  // resting stands count nothing
    glm::vec3 plankAt = plank->transform.position();
    // The ball has less than 6 m to go at 30 m/s, about 0.2 s, so the 0.3 s run below covers both
    // the hit and the blast.
    ball({0, 1.25f, -6}, {0, 0, 30});
    run(0.3f);
    EXPECT_TRUE(bomb->isExplode);
    // Five bodies stand or fly here: the bomb, two targets, the plank and the ball. The check asks
    // for at least four colliders.
    EXPECT_GE(bomb->colliders.size(), 4u);
    EXPECT_GT(glm::length(plank->transform.position() - plankAt), 0.3f);  // every body in reach, not only targets
    run(3.f);
    // The plank was thrown too, but it has no target tag, so the count is two.
    EXPECT_EQ(counter->counter, 2);
    EXPECT_FALSE(tntRef);
    EXPECT_FALSE(aRef);  // counted targets leave play and go 2 s later
    EXPECT_FALSE(bRef);
}

TEST_F(StandFixture, ASecondBallOnAGoneOffBombDoesNothing) {
    GameObject* tnt = box("TNT", {0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}, 1.f);
    auto* bomb = tnt->addComponent<TnTBomb>();
    Ref<GameObject> tntRef(tnt);
    run(0.2f);
    // Sets the flag by hand, so the ball meets a bomb that counts as gone off although it is still
    // standing.
    bomb->isExplode = true;
    ball({0, 1.25f, -4}, {0, 0, 30});
    run(0.4f);
    EXPECT_TRUE(tntRef);
    // An empty list shows that the hit did not even gather the bodies in reach.
    EXPECT_TRUE(bomb->colliders.empty());
}

TEST_F(StandFixture, ABreakableIsReplacedByPiecesThatBurstApart) {
    GameObject* crate = box("Crate", {0, 1.35f, 0}, {0.7f, 0.7f, 0.7f}, 3.f);
    auto* mp = crate->addComponent<Makepieces>();
    mp->pieces = Prefab{"pieces", [](Scene& s) {
                            GameObject* root = s.createObject("Pieces");
                            root->addComponent<PiecesExplode>();  // the defaults: 20000 within 5
                            for (int i = 0; i < 4; ++i) {
                                GameObject* p = s.createObject("Piece", root);
                                // The four pieces sit at the corners of a square: i 0 to 3 gives
                                // (-0.2, -0.2), (0.2, -0.2), (-0.2, 0.2) and (0.2, 0.2). Boxes 0.3
                                // wide leave a gap of 0.1 between them, so the burst and not an
                                // overlap drives them apart.
                                p->transform.localPosition = {i % 2 ? 0.2f : -0.2f, 0.f, i / 2 ? 0.2f : -0.2f};
                                p->addComponent<Collider>(ColliderDef{.size = glm::vec3(0.3f)});
                                p->addComponent<Rigidbody>(RigidbodyDef{.mass = 20.f});
                            }
                            return root;
                        }};
    run(0.3f);
    ball({0, 1.35f, -5}, {0, 0, 30});
    run(0.3f);
    // The crate is expected to be switched off, and its pieces are looked up by the name the
    // prefab gave their root.
    EXPECT_FALSE(crate->activeSelf());
    GameObject* pieces = scene().find("Pieces");
    ASSERT_TRUE(pieces);
    EXPECT_TRUE(Log::contains("Bomb"));
    auto* burst = pieces->getComponent<PiecesExplode>();
    EXPECT_GE(burst->colliders.size(), 4u);
    run(0.1f);
    for (Transform* t : pieces->transform.children())
        EXPECT_GT(glm::length(t->gameObject()->getComponent<Rigidbody>()->velocity()), 2.f);
}

TEST_F(StandFixture, RemoveBounceStillsOnlyTheSurfaceThatWasHit) {
    // A fixed slab lying on the table, fully bouncy, with a child that stands for its springs. At
    // x -1 and 1, slabs 1.5 wide leave half a metre between them, so a ball dropped on one does
    // not touch the other.
    auto springy = [&](const char* name, float x) {
        GameObject* top = box(name, {x, 1.1f, 0}, {1.5f, 0.2f, 1.5f}, 0.f);
        top->getComponent<Collider>()->def.bounciness = 1.f;
        GameObject* springs = scene().createObject("Springs", top);
        top->addComponent<RemoveBounce>()->bouncingTable = springs;
        return top;
    };
    GameObject* hit = springy("Hit", -1.f);
    GameObject* other = springy("Other", 1.f);
    run(0.1f);
    // From y 3 down to the slab's top at 1.2 takes about 0.2 s at 8 m/s, well inside the run
    // below.
    GameObject* b = ball({-1.f, 3.f, 0}, {0, -8, 0});
    run(0.5f);
    EXPECT_EQ(hit->getComponent<Collider>()->def.bounciness, 0.f);
    EXPECT_FALSE(hit->find("Springs")->activeSelf());
    EXPECT_EQ(other->getComponent<Collider>()->def.bounciness, 1.f);
    EXPECT_TRUE(other->find("Springs")->activeSelf());
    (void)b;
}

TEST_F(StandFixture, AFastBallDoesNotTunnelThroughAThinTarget) {
    // A plate five times the ball's mass: hit, it is pushed on with the ball behind it.
    GameObject* thin = box("Thin", {0, 2.f, 0}, {1.f, 1.f, 0.04f}, 50.f, tags::Target);
    // Keeps the plate hanging at y 2, in the ball's path.
    thin->getComponent<Rigidbody>()->def.useGravity = false;
    GameObject* b = ball({0, 2.f, -8}, {0, 0, 150});  // 3 m a step
    run(0.2f);
    // If ball and plate moved on together, 10 x 150 shared over a mass of 60 would give 25 m/s.
    // Asking for 5 proves a real hit without fixing how elastic it is.
    EXPECT_GT(thin->getComponent<Rigidbody>()->velocity().z, 5.f);
    EXPECT_LT(b->transform.position().z, thin->transform.position().z) << "the ball passed through the target";
}

TEST(CannonContent, TheShippedTablesAndStandsPassTheirChecks) {
    std::string err;
    auto c = CannonLevels::load(CannonLevels::defaultPath(), err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->stands.size(), 60u);
    // A stand with fewer targets than its number asks for could not be won.
    for (size_t i = 0; i < 60; ++i) EXPECT_GE(c->stands[i].targetCount(), c->TargetPerLevel[i]) << i;
}

TEST(CannonContent, FaultsNameTheirEntry) {
    std::string err;
    auto good = CannonLevels::load(CannonLevels::defaultPath(), err);
    ASSERT_TRUE(good);
    std::ifstream in(CannonLevels::defaultPath());
    nlohmann::json doc = nlohmann::json::parse(in);
    struct Case {
        std::function<void(nlohmann::json&)> spoil;
        const char* says;
    };
    // Each entry spoils one place and gives words the message must hold. Index 13 is 2 x 6 + 1,
    // hence the second stand of level 7.
    const Case cases[] = {
        {[](nlohmann::json& d) { d["TargetPerLevel"][13] = 40; }, "level 7 second stand (stands[13]) needs 40"},
        {[](nlohmann::json& d) { d["LevelCompleteScore"].erase(59); },
         "LevelCompleteScore must hold 60 entries, it holds 59"},
        {[](nlohmann::json& d) { d["BallsForBossess"].push_back(3); }, "BallsForBossess must hold 30"},
        {[](nlohmann::json& d) { d["stands"][2]["parts"][0]["t"] = "cake"; }, "stands[2].parts[0] has an unknown kind"},
        {[](nlohmann::json& d) { d["cannonMaterials"].erase(0); }, "cannonMaterials must hold 20"},
        {[](nlohmann::json& d) { d.erase("force"); }, "force must be"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so an earlier fault cannot be the one reported.
        nlohmann::json d = doc;
        c.spoil(d);
        std::string why;
        EXPECT_FALSE(CannonLevels::parse(d.dump(), why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

TEST(CannonBot, TheSameSeedKnocksTheSameCounts) {
    auto play = [](uint32_t seed) {
        std::ostringstream out;
        auto runner = testing_support::startCannonLevel(out, 9, 9);
        // One generator serves both stands, so the second stand's aim depends on how many numbers
        // the first one drew.
        std::mt19937 rng(seed);
        std::vector<int> knocked;
        for (int stage : {0, 1}) {
            StandOutcome o = playCannonStand(*runner, 9, stage, {.noisePixels = 30.f}, rng);
            // The list ends up as knocked, balls, knocked, balls. That is why the checks below add
            // entries 0 and 2 and read the balls at 2 x stage + 1.
            knocked.push_back(o.knocked);
            knocked.push_back(o.ballsUsed);
        }
        return knocked;
    };
    std::vector<int> first = play(5);
    // An idle bot (or stands that never count) would pass the comparison with zeros twice. The
    // aiming noise may miss a whole stand, so the knocks are asked of the level, the balls of each stand.
    EXPECT_GT(first[0] + first[2], 0) << "the bot knocked nothing: " << ::testing::PrintToString(first);
    for (int stage : {0, 1})
        EXPECT_GT(first[static_cast<size_t>(2 * stage + 1)], 0) << "stage " << stage << " fired no ball";
    EXPECT_EQ(play(5), first);
}

}  // namespace
}  // namespace rs
