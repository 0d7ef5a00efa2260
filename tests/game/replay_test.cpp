// Replays: a level played headless through the input is recorded beside the store and played
// back on a store in memory to the same end: score, coins and gems, knock counts, events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "core/content.h"
#include "engine/application.h"
#include "engine/log.h"
#include "headless/replay.h"
#include "headless/runner.h"

namespace {

namespace fs = std::filesystem;

// Shots straight ahead through the fire area, the view swaying as it idles.
const char* kShots =
    "frames 2\ntap FireArea 0.5\nwait 1\ntap FireArea 0.5\nwait 0.7\ntap FireArea 0.5\nwait 1.3\n"
    "tap FireArea 0.5\nwait 1.5\n";

// Cannon level 1 played through both stands by taps where the targets appear, the panel's Next
// tapped between them.
std::string cannonScript() {
    std::string s = "frames 2\n";
    for (int stand = 0; stand < 2; ++stand) {
        for (int i = 0; i < 6; ++i) s += "fire-at Target\nwait 0.8\n";
        s += "until active LevelCompletePanel timeout 4\n";
        if (stand == 0) s += "tap LevelCompletePanel/Next\nwait 1.1\n";
    }
    return s + "wait 1\n";
}

struct ReplayRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ringshot_replay_" + std::to_string(::getpid()));
    void SetUp() override {
        rs::Log::setEcho(false);
        std::string err;
        rs::Content::set(*rs::Content::load(rs::Content::defaultPath(), err));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<fs::path> replays() {
        std::vector<fs::path> out;
        if (fs::exists(dir / "replays"))
            for (const auto& e : fs::directory_iterator(dir / "replays")) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Plays the script on a store file in `dir`, recording; returns its state document.
    nlohmann::json record(const std::string& scene, const std::string& script) {
        std::ostringstream out;
        rs::RunnerOptions o;
        o.start = scene;
        o.level = 1;
        o.prefs = (dir / "prefs.db").string();
        o.replayFolder = rs::replayFolderFor(o.prefs);
        o.dump = (dir / "recorded.json").string();
        rs::Runner runner(o, out);
        EXPECT_EQ(runner.runScript(rs::parseScript(script)), rs::kExitOk) << out.str();
        rs::Application::reset();
        return nlohmann::json::parse(std::ifstream(dir / "recorded.json"));
    }

    // A 6000-frame random walk on a store file in `dir`, recording each level it plays.
    void walk(uint32_t seed) {
        std::ostringstream out;
        rs::RunnerOptions o;
        o.seed = seed;
        o.walkFrames = 6000;
        o.prefs = (dir / "prefs.db").string();
        o.replayFolder = rs::replayFolderFor(o.prefs);
        rs::Runner runner(o, out);
        EXPECT_EQ(runner.run(), rs::kExitOk) << out.str();
        rs::Application::reset();
    }

    int play(const fs::path& file, nlohmann::json& doc, std::string& said) {
        std::ostringstream out;
        rs::RunnerOptions o;
        o.replay = file.string();
        o.prefs = (dir / "prefs.db").string();  // never used: a playback plays in memory
        o.dump = (dir / "played.json").string();
        rs::Runner runner(o, out);
        int rc = runner.run();
        said = out.str();
        rs::Application::reset();
        if (fs::exists(dir / "played.json")) doc = nlohmann::json::parse(std::ifstream(dir / "played.json"));
        return rc;
    }

    // What must come out the same: the level's score, coins, gems, knock counts, the last events.
    static void expectSameEnd(const nlohmann::json& a, const nlohmann::json& b) {
        for (const char* key : {"playerScore", "Score", "Gems", "Level", "LevelUnlock"})
            EXPECT_EQ(a["prefs"].value(key, -1), b["prefs"].value(key, -1)) << key;
        EXPECT_EQ(a["knocks"], b["knocks"]);
        const auto& ea = a["events"];
        const auto& eb = b["events"];
        ASSERT_LE(eb.size(), ea.size());
        EXPECT_TRUE(std::equal(eb.begin(), eb.end(), ea.end() - static_cast<long>(eb.size())))
            << ea.dump() << " ends otherwise than " << eb.dump();
        EXPECT_EQ(a["frames"], b["frames"]);
    }

    void roundTrip(const std::string& scene, const std::string& script) {
        nlohmann::json recorded = record(scene, script);
        auto files = replays();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_LT(fs::file_size(files[0]), 16u * 1024) << "input is kept as changes, not state";
        auto prefsBefore = fs::last_write_time(dir / "prefs.db");
        nlohmann::json played;
        std::string said;
        ASSERT_EQ(play(files[0], played, said), rs::kExitOk) << said;
        EXPECT_NE(said.find("the recorded outcome"), std::string::npos) << said;
        expectSameEnd(recorded, played);
        EXPECT_EQ(fs::last_write_time(dir / "prefs.db"), prefsBefore) << "the playback wrote the store";
        EXPECT_EQ(replays().size(), 1u) << "the playback was recorded";
        EXPECT_FALSE(fs::exists(dir / "analytics.db") && played["events"].size() > recorded["events"].size());
    }
};

TEST_F(ReplayRun, RangeShotsPlayBackToTheSameScore) {
    roundTrip("IndoorShooting", kShots);
    nlohmann::json recorded = nlohmann::json::parse(std::ifstream(dir / "recorded.json"));
    EXPECT_GT(recorded["prefs"].value("playerScore", 0), 0) << "the shots should hit something";
}

TEST_F(ReplayRun, TournamentShotsPlayBackToTheSameScore) { roundTrip("OutdoorShooting", kShots); }

// The runner's aim turns the view between frames and inside them (a held shot aims again each
// frame); both go into the replay as look calls at the point they were made.
TEST_F(ReplayRun, AimedShotsPlayBackToTheSameScore) {
    const char* script = "frames 2\nshoot 15\nwait 0.5\nshoot 10\nwait 0.8\naim 15\nwait 0.2\nshoot 15\nwait 1\n";
    for (const char* scene : {"IndoorShooting", "OutdoorShooting"}) {
        SCOPED_TRACE(scene);
        fs::remove_all(dir);
        fs::create_directories(dir);
        roundTrip(scene, script);
        nlohmann::json recorded = nlohmann::json::parse(std::ifstream(dir / "recorded.json"));
        EXPECT_GT(recorded["prefs"].value("playerScore", 0), 0) << "the aimed shots should score";
        std::string why;
        auto r = rs::readReplay(replays()[0].string(), why);
        ASSERT_TRUE(r) << why;
        size_t looks = 0;
        for (const auto& f : r->frames)
            looks += static_cast<size_t>(std::count_if(f.calls.begin(), f.calls.end(), [](const rs::InputCall& c) {
                return c.kind == rs::InputCall::Kind::Look;
            }));
        EXPECT_GT(looks, 3u) << "each aim is a look call";
    }
}

// Plays every replay the run left; each must come to its recorded outcome. Returns the scenes.
std::vector<std::string> playAll(ReplayRun& t) {
    std::vector<std::string> scenes;
    for (const auto& f : t.replays()) {
        std::string why;
        auto r = rs::readReplay(f.string(), why);
        EXPECT_TRUE(r) << why;
        if (!r) continue;
        scenes.push_back(r->scene);
        nlohmann::json played;
        std::string said;
        EXPECT_EQ(t.play(f, played, said), rs::kExitOk) << f << ": " << said;
        EXPECT_NE(said.find("the recorded outcome"), std::string::npos) << f << ": " << said;
    }
    return scenes;
}

TEST_F(ReplayRun, TheBotsLevelsPlayBackToTheirOutcomes) {
    std::ostringstream out;
    {
        rs::RunnerOptions o;
        o.prefs = (dir / "prefs.db").string();
        o.replayFolder = rs::replayFolderFor(o.prefs);
        rs::Runner runner(o, out);
        ASSERT_TRUE(runner.boot() && runner.openStartScene());
        EXPECT_EQ(rs::runBot(runner, out, 1, 1, 1), rs::kExitOk) << out.str();
        runner.endRecording();
        rs::Application::reset();
    }
    for (const auto& f : replays()) {
        std::string why;
        auto r = rs::readReplay(f.string(), why);
        ASSERT_TRUE(r) << why;
        nlohmann::json outcome = nlohmann::json::parse(r->outcome);
        EXPECT_GT(outcome.value("score", 0) + outcome.value("gems", 0), 0) << r->scene << " came to nothing";
    }
    std::vector<std::string> scenes = playAll(*this);
    EXPECT_EQ(scenes, (std::vector<std::string>{"IndoorShooting", "OutdoorShooting", "CanonShooting"})) << out.str();
}

// The soak keeps the replays of a failing session: every level of a walk must play back. This
// seed's walk plays range and tournament levels, shooting, holding and pressing the panels.
TEST_F(ReplayRun, AWalksLevelsAllPlayBack) {
    walk(8);
    std::vector<std::string> scenes = playAll(*this);
    for (const char* mode : {"IndoorShooting", "OutdoorShooting"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), mode), scenes.end()) << "the walk played no " << mode;
}

// A cannon level played after another in one session steps as the same level played alone: this
// seed's walk plays two, and the second came back with other knock counts while the physics world
// kept the first level's history.
TEST_F(ReplayRun, AWalksSecondCannonLevelPlaysBack) {
    walk(1);
    std::vector<std::string> scenes = playAll(*this);
    EXPECT_GE(std::count(scenes.begin(), scenes.end(), "CanonShooting"), 2) << "the walk played fewer cannon levels";
}

TEST_F(ReplayRun, CannonLevelPlaysBackToTheSameKnocks) {
    roundTrip("CanonShooting", cannonScript());
    nlohmann::json played = nlohmann::json::parse(std::ifstream(dir / "played.json"));
    EXPECT_EQ(played["prefs"].value("Gems", 0), 29) << "both stands won";
}

TEST_F(ReplayRun, EachLevelIsOneReplayAndTheLastTwentyAreKept) {
    // Restart opens the level again: each opening is a replay of its own.
    std::string script = "frames 2\n";
    for (int i = 0; i < 23; ++i) script += "tap FireArea 0.2\nrestart\n";
    record("IndoorShooting", script);
    auto files = replays();
    EXPECT_EQ(files.size(), rs::kReplaysKept);
    for (const auto& f : files) {
        std::string why;
        EXPECT_TRUE(rs::readReplay(f.string(), why)) << why;
    }
}

TEST_F(ReplayRun, AnotherBuildsReplayIsRefusedWithExit2) {
    record("IndoorShooting", "frames 2\ntap FireArea 0.3\nwait 0.5\n");
    std::string why;
    auto r = rs::readReplay(replays()[0].string(), why);
    ASSERT_TRUE(r) << why;
    r->build = "ringshot-0000000000000000";
    ASSERT_TRUE(rs::writeReplay((dir / "other.rsreplay").string(), *r, why)) << why;
    nlohmann::json played;
    std::string said;
    EXPECT_EQ(play(dir / "other.rsreplay", played, said), rs::kExitScriptError);
    EXPECT_NE(said.find("another build"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "played.json"));
}

TEST_F(ReplayRun, APlaybackThatComesOutOtherwiseSaysWhat) {
    record("CanonShooting", cannonScript());
    std::string why;
    auto r = rs::readReplay(replays()[0].string(), why);
    ASSERT_TRUE(r) << why;
    nlohmann::json outcome = nlohmann::json::parse(r->outcome);
    outcome["gems"] = 1000;
    r->outcome = outcome.dump();
    ASSERT_TRUE(rs::writeReplay((dir / "edited.rsreplay").string(), *r, why)) << why;
    nlohmann::json played;
    std::string said;
    EXPECT_EQ(play(dir / "edited.rsreplay", played, said), rs::kExitExpectFailed);
    EXPECT_NE(said.find("gems recorded 1000, played 29"), std::string::npos) << said;
}

}  // namespace
