// A game that quits ends a scripted run as if the script ended there: exit code of the lines so
// far, the dump written, the store committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "core/content.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "headless/runner.h"

namespace {

namespace fs = std::filesystem;

struct QuitRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ringshot_quit_" + std::to_string(::getpid()));
    void SetUp() override {
        rs::Log::setEcho(false);
        std::string err;
        rs::Content::set(*rs::Content::load(rs::Content::defaultPath(), err));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the script on a store file; the game asks to quit in the input step of frame `quitAt`.
    int run(const std::string& script, long quitAt) {
        std::ostringstream out;
        rs::RunnerOptions o;
        o.start = "IndoorShooting";
        o.level = 1;
        o.prefs = (dir / "prefs.db").string();
        o.dump = (dir / "dump.json").string();
        rs::Runner runner(o, out);
        long frame = 0;
        runner.setFrontEnd({[&] {
                                if (++frame == quitAt) rs::Application::quit();
                            },
                            nullptr});
        int rc = runner.runScript(rs::parseScript(script));
        rs::Application::reset();
        return rc;
    }
    nlohmann::json dump() { return nlohmann::json::parse(std::ifstream(dir / "dump.json")); }
};

TEST_F(QuitRun, LaterLinesDoNotRunAndTheDumpIsWritten) {
    // An until that would time out and an expect that would fail: neither is reached.
    int rc = run("wait 1\nprefs Marker int 7\nuntil scene Nowhere timeout 5\nexpect scene Nowhere\n", 30);
    EXPECT_EQ(rc, rs::kExitOk);
    EXPECT_EQ(dump()["frames"], 30);
    EXPECT_FALSE(dump()["prefs"].contains("Marker"));
}

TEST_F(QuitRun, AnUntilCutShortByTheQuitIsNoFailureAndTheStoreKeepsWhatCameBefore) {
    int rc = run("wait 0.5\nprefs Marker int 7\nuntil scene Nowhere timeout 5\nexpect scene Nowhere\n", 60);
    EXPECT_EQ(rc, rs::kExitOk);
    EXPECT_EQ(dump()["frames"], 60);
    rs::PrefsStore store((dir / "prefs.db").string());
    EXPECT_EQ(store.getInt("Marker"), 7);
}

}  // namespace
