// The script language refuses what it cannot run exactly: numbers out of range, words left over,
// misspelt conditions. Each is a script error (exit 2), and no command outlasts --max-seconds.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/runner.h"
#include "headless/script.h"

namespace rs {
namespace {

int runLines(const std::string& source, double maxSeconds = 0, std::string* output = nullptr) {
    RunnerOptions opt;
    opt.start = "IndoorShooting";
    opt.maxSeconds = maxSeconds;
    std::ostringstream out;
    Runner runner(opt, out);
    int rc = runner.runScript(parseScript(source));
    if (output) *output = out.str();
    return rc;
}

TEST(ScriptErrors, MalformedLinesAreScriptErrors) {
    const char* cases[] = {
        "wait 1e308",
        "wait 99999999",
        "wait -1",
        "wait nan",
        "frames 1e19",
        "frames 1e17",
        "frames 2.5",
        "wait 5 garbage",
        "key",
        "until scene MainMenu timeout -3",
        "until scene MainMenu timeout 2147483648",
        "expect scene",
        "expect scene MainMenu extra",
        "expect sceen MainMenu",
        "prefs Score int 12abc",
        "prefs Score int 99999999999",
        "prefs Music float 1e39",
        "clock 2026-13-45T99:00:00",
        "set AdsManager.isNetConnected",
        "call Nobody.Nothing",
        "touch 1 nan",
        "bogus",
    };
    for (const char* line : cases) {
        std::string out;
        EXPECT_EQ(runLines(std::string(line) + "\n", 0, &out), kExitScriptError) << line << "\n" << out;
        EXPECT_NE(out.find("script error"), std::string::npos) << line;
    }
}

TEST(ScriptErrors, WellFormedLinesStillRun) {
    EXPECT_EQ(runLines("prefs Score int 5\nwait 0.5\nframes 3\nexpect pref Score 5\n"
                       "until scene IndoorShooting timeout 0\nset AdsManager.currentRewardAdType SkipLevel\n"),
              kExitOk);
}

TEST(ScriptErrors, MaxSecondsBoundsEveryCommandNotOnlyTheGapsBetweenThem) {
    std::string out;
    EXPECT_EQ(runLines("wait 86400\n", 2, &out), kExitExpectFailed);
    EXPECT_NE(out.find("--max-seconds"), std::string::npos) << out;
    EXPECT_EQ(runLines("until scene MainMenu timeout 86400\n", 2, &out), kExitExpectFailed);
    EXPECT_NE(out.find("--max-seconds"), std::string::npos) << out;
}

}  // namespace
}  // namespace rs
