// The engine semantics the game leans on: frame order, game and real time, work owned by
// objects, routines awaiting routines, held scene activation, deferred awake, messages, errors.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace rs {
namespace {

using Trace = std::vector<std::string>;

// Writes every lifecycle hook it gets into a shared trace, as "id:hook".
class Recorder : public Behaviour {
public:
    // The trace belongs to the caller and must outlive the behaviour, since destroy is noted too.
    // It may be null for a behaviour whose hooks should stay out of the trace.
    Recorder(Trace* trace, std::string id) : trace_(trace), id_(std::move(id)) {}
    // Each callback runs after its hook has been noted, so whatever it causes at once appears in
    // the trace behind that hook's own entry.
    std::function<void(Recorder&)> onStart, onUpdate, onLate;
    int updates = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        ++updates;
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        note("late");
        if (onLate) onLate(*this);
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) {
        if (trace_) trace_->push_back(id_ + ":" + what);
    }

private:
    Trace* trace_;
    std::string id_;
};

// Overrides no hook; it only gives delayed calls and routines an owner whose life and activity a
// test can change.
class Host : public Behaviour {};

// Marks when a routine's frame is destroyed.
struct Sentinel {
    // Written through by the destructor, so the flag has to outlive the routine that holds the
    // Sentinel.
    bool* gone;
    ~Sentinel() { *gone = true; }
};

// The text is taken by value so that it is kept in the coroutine's own frame; a reference to the
// caller's temporary would dangle once the wait suspends. Even a wait of 0 seconds suspends until
// the routine step.
Routine noteAfterGameSeconds(Trace* trace, std::string what, float s) {
    co_await waitSeconds(s);
    trace->push_back(what);
}

Routine setAfterGameSeconds(bool* flag, float s) {
    co_await waitSeconds(s);
    *flag = true;
}

Routine setAfterRealSeconds(bool* flag, float s) {
    co_await waitRealSeconds(s);
    *flag = true;
}

Routine recordNextFrame(long* frameSeen) {
    co_await nextFrame();
    *frameSeen = Time::frameCount();
}

Routine setWhen(const bool* condition, bool* flag) {
    // The wait object is a local of the coroutine, so the predicate lives in its frame for the
    // whole wait. It reads through the pointer, and so sees a change the test makes later.
    WaitUntil until = waitUntil([condition] { return *condition; });
    co_await until;
    *flag = true;
}

// The Sentinel is built before the wait, so it goes with the frame whether the routine finishes or
// is stopped. Gone set with resumed still false therefore means that the routine was dropped in
// the middle of its wait.
Routine waitWithLocal(bool* localGone, bool* resumed, float s) {
    Sentinel local{localGone};
    co_await waitSeconds(s);
    *resumed = true;
}

Routine child(Trace* trace) {
    trace->push_back("child begin");
    co_await waitSeconds(0.1f);
    trace->push_back("child end");
}

// Has no wait, so it runs from start to end without suspending; the co_return is what makes it a
// coroutine that parent can await.
Routine instantChild(Trace* trace) {
    trace->push_back("instant child");
    co_return;
}

Routine parent(Trace* trace) {
    trace->push_back("parent begin");
    co_await child(trace);
    trace->push_back("after child");
    co_await instantChild(trace);
    trace->push_back("parent end");
}

// A missing entry gives t.size(), which is greater than every real index. Comparing the result
// with size() is thus the test for presence, and a plain "less than" says nothing about whether
// the right-hand entry exists.
size_t indexOf(const Trace& t, const std::string& s) {
    return static_cast<size_t>(std::find(t.begin(), t.end(), s) - t.begin());
}

// Both pieces must stand in the same line, in either order. Only lines since the last restart
// count, because restart clears the log.
bool logLineHas(const std::string& a, const std::string& b) {
    for (const auto& line : Log::lines())
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void restart() {
        Log::setEcho(false);
        Log::clear();
        // The old engine must go before the trace is cleared, because its behaviours write their
        // last entries while it tears down. Without this reset the assignment below would also
        // build the new engine while the old one was still alive.
        engine.reset();
        trace.clear();
        engine = std::make_unique<Engine>();
    }
    Scene& scene() { return engine->scenes().active(); }
    // A frame is 1/60 s of real time, so 6 frames make 0.1 s and 30 make 0.5 s. Tests stay a frame
    // or more clear of such limits, where float rounding could tip the result.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(1.f / 60.f);
    }
    // A null parent makes a root object. In an active place outside a scene build, awake and
    // enable have already run when this returns, while start waits for the next frame.
    template <class T, class... Args>
    T* make(const std::string& name, GameObject* parentObject, Args&&... args) {
        return scene().createObject(name, parentObject)->addComponent<T>(std::forward<Args>(args)...);
    }

    // Declared before the engine: behaviours still write to it while the engine tears down.
    Trace trace;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, FrameRunsStartUpdateDelayedCallsRoutinesLateUpdateInThatOrder) {
    auto* a = make<Recorder>("A", nullptr, &trace, "A");
    make<Recorder>("B", nullptr, &trace, "B");
    // Both have a delay of zero and are set up in A's start, yet neither runs there. The call
    // waits until every update is done, the routine comes after the call, and both precede the
    // late updates.
    a->onStart = [this](Recorder& self) {
        self.invoke("call", 0.f, [this] { trace.push_back("A:call"); });
        self.startRoutine(noteAfterGameSeconds(&trace, "A:routine", 0.f));
    };
    trace.clear();  // awake and enable ran at creation

    frames(1);
    EXPECT_EQ(trace, (Trace{"A:start", "B:start", "A:update", "B:update", "A:call", "A:routine", "A:late", "B:late"}));
}

TEST_F(EngineTest, ObjectDestroyedInUpdateAnswersUntilTheFrameEnds) {
    GameObject* doomed = scene().createObject("Doomed");
    auto* doomedRec = doomed->addComponent<Recorder>(&trace, "Doomed");
    auto* kid = make<Recorder>("Kid", doomed, &trace, "Kid");
    auto* killer = make<Recorder>("Killer", nullptr, &trace, "Killer");
    Ref<GameObject> doomedRef(doomed), kidObjRef(kid->gameObject());
    Ref<Recorder> doomedRecRef(doomedRec), kidRef(kid);

    // Gets the start hooks out of the way, so the frame under test begins with all behaviours
    // already running.
    frames(1);
    bool answeredInLate = false;
    // Only the parent is named here; the destroy must take Kid along. Until the frame ends both
    // are merely marked, so the handles still answer in the lateUpdate that follows.
    killer->onUpdate = [this, doomedRef](Recorder&) { scene().destroy(doomedRef.get()); };
    killer->onLate = [&](Recorder&) {
        answeredInLate = doomedRef && doomedRef->name == "Doomed" && doomedRecRef && kidRef && kidObjRef;
    };
    trace.clear();
    frames(1);

    EXPECT_TRUE(answeredInLate);
    EXPECT_LT(indexOf(trace, "Killer:late"), indexOf(trace, "Doomed:destroy"));
    EXPECT_LT(indexOf(trace, "Killer:late"), indexOf(trace, "Kid:destroy"));
    EXPECT_NE(indexOf(trace, "Kid:destroy"), trace.size());
    // The whole tree has gone: every handle into it reads empty.
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(doomedRecRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidObjRef);
    EXPECT_EQ(scene().find("Doomed"), nullptr);
    EXPECT_EQ(scene().find("Kid"), nullptr);
}

TEST_F(EngineTest, AtTimeSpeedZeroGameTimeStandsStillAndRealTimeGoesOn) {
    auto* host = make<Host>("Host", nullptr);
    frames(1);
    Time::setTimeScale(0.f);
    bool invoked = false, gameDone = false, realDone = false, conditionDone = false, condition = false;
    long frameSeen = -1;
    const long startFrame = Time::frameCount();
    const double startGameTime = Time::time();
    host->invoke("call", 0.5f, [&invoked] { invoked = true; });
    host->startRoutine(setAfterGameSeconds(&gameDone, 0.5f));
    host->startRoutine(setAfterRealSeconds(&realDone, 0.5f));
    host->startRoutine(recordNextFrame(&frameSeen));
    host->startRoutine(setWhen(&condition, &conditionDone));

    frames(1);
    // Waiting for the next frame depends on neither clock, so it ends in the very next frame
    // although game time is stopped.
    EXPECT_EQ(frameSeen, startFrame + 1);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    frames(28);  // 29 frames: just under 0.5 s of real time
    EXPECT_FALSE(realDone);
    // That makes 31 frames, or about 0.517 s of real time, just past the wait of 0.5 s.
    frames(2);
    EXPECT_TRUE(realDone);
    frames(60);
    EXPECT_FALSE(invoked);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(Time::time(), startGameTime);
    EXPECT_FALSE(conditionDone);
    condition = true;
    frames(1);
    EXPECT_TRUE(conditionDone);

    // None of the game-time wait was used up while the scale was 0, so the full 0.5 s is still to
    // come: 29 frames reach about 0.483 s and 31 reach about 0.517 s.
    Time::setTimeScale(1.f);
    frames(29);
    EXPECT_FALSE(invoked);
    EXPECT_FALSE(gameDone);
    frames(2);
    EXPECT_TRUE(invoked);
    EXPECT_TRUE(gameDone);
}

TEST_F(EngineTest, DelayedCallAndRoutineDieWithTheirObject) {
    auto* host = make<Host>("Host", nullptr);
    frames(1);
    bool invoked = false, localGone = false, resumed = false;
    host->invoke("call", 0.1f, [&invoked] { invoked = true; });
    host->startRoutine(waitWithLocal(&localGone, &resumed, 0.1f));
    scene().destroy(host->gameObject());

    // The object goes at the end of this frame and takes the suspended routine's frame with it,
    // long before the 0.1 s are over. The 30 frames after it would expose a call or routine that
    // had survived.
    frames(1);
    EXPECT_TRUE(localGone);
    frames(30);
    EXPECT_FALSE(invoked);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(EngineTest, DeactivatingAnAncestorStopsRoutinesButNotDelayedCalls) {
    GameObject* root = scene().createObject("Root");
    auto* host = make<Host>("Host", root);
    frames(1);
    bool invoked = false, localGone = false, resumed = false;
    host->invoke("call", 0.1f, [&invoked] { invoked = true; });
    host->startRoutine(waitWithLocal(&localGone, &resumed, 0.1f));

    root->setActive(false);
    frames(1);
    EXPECT_TRUE(localGone);
    // With the frame before, 11 frames or about 0.18 s have passed since the call was set up for
    // 0.1 s.
    frames(10);
    EXPECT_TRUE(invoked);  // delayed calls keep running while their object is inactive
    root->setActive(true);
    frames(10);
    EXPECT_FALSE(resumed);  // a stopped routine never comes back
}

TEST_F(EngineTest, AwaitingAChildRoutineResumesOnlyAfterItEnds) {
    auto* host = make<Host>("Host", nullptr);
    frames(1);
    host->startRoutine(parent(&trace));
    // No frame has run yet: startRoutine runs the body at once up to its first real wait, which
    // lies inside the awaited child.
    EXPECT_EQ(trace, (Trace{"parent begin", "child begin"}));
    // 5 frames are about 0.083 s, short of the child's 0.1 s, so the parent must not have moved
    // either.
    frames(5);
    EXPECT_EQ(trace, (Trace{"parent begin", "child begin"}));
    frames(10);
    EXPECT_EQ(trace, (Trace{"parent begin", "child begin", "child end", "after child", "instant child", "parent end"}));
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

TEST_F(EngineTest, HeldSceneActivationWaitsAtNineTenthsAndKeepsPersistentObjects) {
    SceneManager& sm = engine->scenes();
    sm.registerBuilder("First", [this](Scene& s) { s.createObject("Old")->addComponent<Recorder>(&trace, "Old"); });
    sm.registerBuilder("Second", [](Scene& s) { s.createObject("New"); });
    ASSERT_TRUE(sm.openNow("First"));
    // Given no trace, so its hooks do not mix with those of Old; its own updates counter is what
    // gets checked.
    auto* keeper = make<Recorder>("Keeper", nullptr, nullptr, "Keeper");
    sm.dontDestroyOnLoad(keeper->gameObject());
    Ref<GameObject> old(sm.find("Old"));
    Ref<Recorder> keeperRef(keeper);
    ASSERT_TRUE(old);

    auto op = sm.loadAsync("Second");
    // Set before any frame runs, so the load cannot switch scenes before the test has looked at
    // the held state.
    op->allowSceneActivation = false;
    frames(1);
    EXPECT_GT(op->progress, 0.f);
    EXPECT_LT(op->progress, 0.9f);
    frames(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(sm.active().name(), "First");
    EXPECT_TRUE(old);

    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(sm.active().name(), "Second");
    EXPECT_NE(sm.find("New"), nullptr);
    EXPECT_FALSE(old);
    EXPECT_NE(indexOf(trace, "Old:destroy"), trace.size());
    ASSERT_TRUE(keeperRef);
    // The active scene is now Second, yet the manager's find also reaches the object kept from
    // First.
    EXPECT_EQ(sm.find("Keeper"), keeper->gameObject());
    int updates = keeper->updates;
    frames(2);
    // Exactly one update a frame: the move between scenes neither dropped the behaviour from the
    // update step nor entered it twice.
    EXPECT_EQ(keeper->updates, updates + 2);
}

// Notes what it could see in awake.
class FieldReader : public Behaviour {
public:
    int value = 0;
    // Starts at a value no builder sets, so an awake that never ran differs from one that saw the
    // default 0.
    int valueAtAwake = -1;
    int awakeCount = 0;
    bool sawLaterSibling = false;
    void awake() override {
        ++awakeCount;
        valueAtAwake = value;
        sawLaterSibling = gameObject()->scene()->find("Later") != nullptr;
    }
};

TEST_F(EngineTest, AwakeDuringABuildSeesEveryFieldTheBuilderSet) {
    SceneManager& sm = engine->scenes();
    sm.registerBuilder("Built", [](Scene& s) {
        // The value is assigned after addComponent has returned. If awake ran inside addComponent
        // it would see 0, so a 7 shows that it was held back until the build was done.
        s.createObject("Reader")->addComponent<FieldReader>()->value = 7;
        s.createObject("Later");
        GameObject* sleeper = s.createObject("Sleeper");
        sleeper->addComponent<FieldReader>()->value = 9;
        // Switched off after its component was added but still within the build, so the held-back
        // awake must look at the state at the end and skip this object.
        sleeper->setActive(false);
    });
    ASSERT_TRUE(sm.openNow("Built"));
    auto* reader = sm.find("Reader")->getComponent<FieldReader>();
    EXPECT_EQ(reader->awakeCount, 1);
    EXPECT_EQ(reader->valueAtAwake, 7);
    EXPECT_TRUE(reader->sawLaterSibling);

    // An object built inactive wakes on its first activation.
    GameObject* sleeper = sm.find("Sleeper");
    auto* sleeping = sleeper->getComponent<FieldReader>();
    EXPECT_EQ(sleeping->awakeCount, 0);
    sleeper->setActive(true);
    EXPECT_EQ(sleeping->awakeCount, 1);
    EXPECT_EQ(sleeping->valueAtAwake, 9);

    Prefab prefab{"Reader", [](Scene& s) {
                      GameObject* g = s.createObject("FromPrefab");
                      g->addComponent<FieldReader>()->value = 11;
                      return g;
                  }};
    // A prefab build holds awake back in the same way, then lets it run before instantiate
    // returns; no frame is needed to see the 11.
    GameObject* made = instantiate(scene(), prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getComponent<FieldReader>()->valueAtAwake, 11);
}

// Receives "Damage" and notes who got how much; may destroy its own object on receipt.
class DamageReceiver : public Behaviour {
public:
    DamageReceiver(std::vector<std::pair<std::string, float>>* got, bool destroySelf)
        : got_(got), destroySelf_(destroySelf) {}
    // Returns true only for a message it took. A missing or non-float argument is noted as -1,
    // which keeps it apart from a real amount.
    bool onMessage(const std::string& name, const MessageArg& arg) override {
        if (name != "Damage") return false;
        const float* amount = std::get_if<float>(&arg);
        got_->emplace_back(gameObject()->name, amount ? *amount : -1.f);
        // The destroy is requested while the message is still being delivered; it is carried out
        // at the end of the frame, so delivery can go on to the ancestors.
        if (destroySelf_) gameObject()->scene()->destroy(gameObject());
        return true;
    }

private:
    std::vector<std::pair<std::string, float>>* got_;
    bool destroySelf_;
};

TEST_F(EngineTest, SendMessageUpwardsReachesTheObjectAndEveryAncestorOnly) {
    std::vector<std::pair<std::string, float>> got;
    GameObject* grand = scene().createObject("Grand");
    grand->addComponent<DamageReceiver>(&got, false);
    GameObject* mid = scene().createObject("Mid", grand);
    mid->addComponent<Host>();  // no receiver on the way is fine
    mid->addComponent<DamageReceiver>(&got, false);
    GameObject* leaf = scene().createObject("Leaf", mid);
    leaf->addComponent<DamageReceiver>(&got, true);
    scene().createObject("Sibling", mid)->addComponent<DamageReceiver>(&got, false);
    GameObject* silent = scene().createObject("Silent", grand);
    silent->addComponent<Host>();

    // Delivery goes from the object itself towards the root, giving Leaf, Mid, Grand. Sibling
    // shares the parent Mid but is no ancestor, so it must stay out of the list.
    leaf->sendMessageUpwards("Damage", 50.f);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{{"Leaf", 50.f}, {"Mid", 50.f}, {"Grand", 50.f}}));

    got.clear();
    silent->sendMessageUpwards("NoSuchReceiver", 1.f);
    // Silent has no receiver of its own, so the message passes it and reaches Grand, where the
    // absent argument shows as -1.
    silent->sendMessageUpwards("Damage");
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{{"Grand", -1.f}}));
    frames(1);
}

enum class FailIn { Update, DelayedCall, Routine };
// Other stands for a thrown int, which a handler for std::exception does not catch; the engine
// needs a second way to stop it.
enum class Thrown { StdException, Other };

// The wait comes first so that the exception arises when the scheduler resumes the routine, not
// inside the startRoutine call.
Routine throwAfterAFrame(Thrown kind) {
    co_await nextFrame();
    if (kind == Thrown::StdException) throw std::runtime_error("boom");
    throw 42;
}

class Thrower : public Behaviour {
public:
    Thrower(FailIn where, Thrown kind) : where_(where), kind_(kind) {}
    // The delayed call and the routine are set up once and so fail once, whereas the Update case
    // throws again in every frame.
    void start() override {
        if (where_ == FailIn::DelayedCall) invoke("Explode", 0.f, [this] { fail(); });
        if (where_ == FailIn::Routine) startRoutine(throwAfterAFrame(kind_));
    }
    void update() override {
        if (where_ == FailIn::Update) fail();
    }

private:
    void fail() {
        if (kind_ == Thrown::StdException) throw std::runtime_error("boom");
        throw 42;
    }
    FailIn where_;
    Thrown kind_;
};

TEST_F(EngineTest, AFailingBehaviourIsLoggedByNameAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        FailIn where;
        Thrown kind;
    };
    const Case cases[] = {
        {"update, std exception", FailIn::Update, Thrown::StdException},
        {"update, other exception", FailIn::Update, Thrown::Other},
        {"delayed call, std exception", FailIn::DelayedCall, Thrown::StdException},
        {"delayed call, other exception", FailIn::DelayedCall, Thrown::Other},
        {"routine, std exception", FailIn::Routine, Thrown::StdException},
        {"routine, other exception", FailIn::Routine, Thrown::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and an empty log for each row, so a line left by an earlier case cannot
        // satisfy the check.
        restart();
        make<Thrower>("Thrower", nullptr, c.where, c.kind);
        // Made after the Thrower, so its turn in each step comes later; its three updates and late
        // updates show that the rest of a step still runs after a failure.
        make<Recorder>("After", nullptr, &trace, "After");
        trace.clear();
        EXPECT_NO_THROW(frames(3));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "After:update"), 3);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "After:late"), 3);
        EXPECT_TRUE(logLineHas("Thrower", c.kind == Thrown::StdException ? "boom" : "failed"));
    }
}

// The active-in-hierarchy flag is kept, not walked: every way a parent or an activity changes
// must reach the whole subtree below it.
TEST_F(EngineTest, ActiveInHierarchyFollowsEveryActivityAndParentChange) {
    GameObject* root = scene().createObject("Root");
    GameObject* off = scene().createObject("Off");
    GameObject* mid = scene().createObject("Mid", root);
    GameObject* leaf = scene().createObject("Leaf", mid);
    auto* rec = leaf->addComponent<Recorder>(&trace, "Leaf");
    off->setActive(false);
    frames(1);
    trace.clear();
    // Works out the answer afresh by climbing the parents, as a reference to hold the kept flag
    // against.
    auto walked = [](const GameObject* g) {
        for (; g; g = g->parent())
            if (!g->activeSelf()) return false;
        return true;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool leafActive;
    };
    // The steps build on one another. Off stays inactive from the third step on, so the last one
    // creates Mid2 below an inactive root: Leaf, by then a root itself, stays active, and the
    // check over all objects covers Mid2.
    const Step steps[] = {
        {"under an inactive parent", [&] { mid->setParent(off); }, false},
        {"that parent made active", [&] { off->setActive(true); }, true},
        {"an ancestor two up made inactive", [&] { off->setActive(false); }, false},
        {"back under an active root through the transform", [&] { mid->transform.setParent(&root->transform); }, true},
        {"its own parent off, then the root off and on",
         [&] {
             mid->setActive(false);
             root->setActive(false);
             root->setActive(true);
         },
         false},
        {"its parent on again", [&] { mid->setActive(true); }, true},
        {"made a root", [&] { leaf->setParent(nullptr); }, true},
        {"under an inactive root as it is made", [&] { mid = scene().createObject("Mid2", off); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(leaf->activeInHierarchy(), s.leafActive);
        for (auto& o : scene().objects()) EXPECT_EQ(o->activeInHierarchy(), walked(o.get())) << o->name;
        EXPECT_EQ(rec->isActiveAndEnabled(), s.leafActive);
    }
    // Each change through the object reached the behaviour once; one through the transform alone
    // tells no behaviour (the enable waited for its parent's).
    EXPECT_EQ(trace, (Trace{"Leaf:disable", "Leaf:enable", "Leaf:disable", "Leaf:enable"}));
}

// The step lists keep creation order whatever the order behaviours start, come or go in.
TEST_F(EngineTest, StepsRunInCreationOrderAsBehavioursStartComeAndGoDuringThem) {
    GameObject* earlyObj = scene().createObject("Early");
    // Deactivated before the Recorder is added, so its awake and enable wait for the first
    // activation, which A's start brings about.
    earlyObj->setActive(false);
    auto* early = earlyObj->addComponent<Recorder>(&trace, "Early");
    auto* a = make<Recorder>("A", nullptr, &trace, "A");
    GameObject* lateObj = scene().createObject("Late");
    lateObj->setActive(false);
    lateObj->addComponent<Recorder>(&trace, "Late");
    auto* b = make<Recorder>("B", nullptr, &trace, "B");
    auto* c = make<Recorder>("C", nullptr, &trace, "C");
    Ref<Recorder> cRef(c);
    // A's start wakes one made before it (starts next frame) and one made after it (starts now).
    a->onStart = [&](Recorder&) {
        earlyObj->setActive(true);
        lateObj->setActive(true);
    };
    trace.clear();
    frames(1);
    // Early stands before A in creation order, so the start step has already passed it and it gets
    // no update in this frame. Late's place is still ahead, so it starts and updates at once.
    EXPECT_EQ(trace, (Trace{"A:start", "Early:awake", "Early:enable", "Late:awake", "Late:enable", "Late:start",
                            "B:start", "C:start", "A:update", "Late:update", "B:update", "C:update", "A:late",
                            "Late:late", "B:late", "C:late"}));

    // Early started a frame after the others, yet runs before them; B, in its update, turns C
    // off, makes D (which starts next frame) and destroys itself (no lateUpdate after).
    b->onUpdate = [&](Recorder& self) {
        // B's turn comes before C's, so C loses its update in this same frame and its late update
        // too.
        c->setEnabled(false);
        make<Recorder>("D", nullptr, &trace, "D");
        scene().destroy(self.gameObject());
        self.onUpdate = nullptr;
    };
    trace.clear();
    frames(1);
    EXPECT_EQ(trace, (Trace{"Early:start", "Early:update", "A:update", "Late:update", "B:update", "C:disable",
                            "D:awake", "D:enable", "Early:late", "A:late", "Late:late", "B:disable", "B:destroy"}));

    // C on again, in Early's lateUpdate: C has started already, so it is back in this frame's late step.
    early->onLate = [&](Recorder& self) {
        // Early comes first in the late step, so C's place is still ahead. C has no update in this
        // frame, because it was still off during the update step.
        cRef->setEnabled(true);
        self.onLate = nullptr;
    };
    trace.clear();
    frames(1);
    EXPECT_EQ(trace, (Trace{"D:start", "Early:update", "A:update", "Late:update", "D:update", "Early:late", "C:enable",
                            "A:late", "Late:late", "C:late", "D:late"}));
}

}  // namespace
}  // namespace rs
