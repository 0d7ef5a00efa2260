// The script language refuses what it cannot run exactly: numbers out of range, words left over,
// misspelt conditions. Each is a script error (exit 2), and no command outlasts --max-seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bounded_text.h"

#include "headless/runner.h"
#include "headless/script.h"

namespace rs {
namespace {

// Feeds script text to the Runner and checks the exit code together with the message written out.
// Most scripts are parsed from a string and run on a new Runner, so no state carries over between
// them; the size limits go through a real file and Runner::run instead. The exit code tells a line
// that cannot be run from a well-formed one whose expectation or time limit failed.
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
    // Among these are values just too large for their type: 2147483648 is one past the largest
    // 32-bit int, and 1e39 is above the float maximum of about 3.4e38. Others parse only in part,
    // such as 12abc, or name a month 13.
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
    // The timeout of 0 is legal because the runner already starts in IndoorShooting, so the
    // condition holds at once. The limit left at 0 does not stop the wait.
    EXPECT_EQ(runLines("prefs Score int 5\nwait 0.5\nframes 3\nexpect pref Score 5\n"
                       "until scene IndoorShooting timeout 0\nset AdsManager.currentRewardAdType SkipLevel\n"),
              kExitOk);
}

TEST(ScriptErrors, MaxSecondsBoundsEveryCommandNotOnlyTheGapsBetweenThem) {
    std::string out;
    // The line is well formed, so running out of time counts as a failed expectation, not as a
    // script error. A check made between commands would come only after the whole day had been
    // played.
    EXPECT_EQ(runLines("wait 86400\n", 2, &out), kExitExpectFailed);
    EXPECT_NE(out.find("--max-seconds"), std::string::npos) << out;
    EXPECT_EQ(runLines("until scene MainMenu timeout 86400\n", 2, &out), kExitExpectFailed);
    EXPECT_NE(out.find("--max-seconds"), std::string::npos) << out;
}

TEST(ScriptErrors, ScriptFilesAreBoundedInSizeAndLineLength) {
    struct Case {
        const char* name;
        std::string text;
        int rc;
        const char* why;
    };
    // The limits are met exactly and then passed by one. "wait 0 #" is 8 characters, so 4088 more
    // make 4096, with the line ending not counted, and 4089 make 4097. The long line comes second
    // to show that the message gives the right line number.
    const Case cases[] = {
        {"a line of 4096", "wait 0 #" + std::string(4088, 'x') + "\r\n", kExitOk, nullptr},
        {"a line of 4097", "wait 0\nwait 0 #" + std::string(4089, 'x') + "\n", kExitScriptError,
         "line 2 is longer than 4096 characters"},
        {"a megabyte", std::string(1024 * 1024, '\n'), kExitOk, nullptr},
        {"past a megabyte", std::string(1024 * 1024 + 1, '\n'), kExitScriptError, "more than 1048576 bytes"},
    };
    const auto file =
        std::filesystem::temp_directory_path() / ("ringshot_bounds_" + std::to_string(::getpid()) + ".txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the Runner reads it. Binary mode keeps the line endings as written.
        std::ofstream(file, std::ios::binary) << c.text;
        RunnerOptions opt;
        opt.start = "IndoorShooting";
        opt.script = file.string();
        std::ostringstream out;
        EXPECT_EQ(Runner(opt, out).run(), c.rc) << out.str();
        if (c.why) {
            EXPECT_NE(out.str().find(c.why), std::string::npos) << out.str();
        }
    }
    std::filesystem::remove(file);
    RunnerOptions missing;
    missing.script = file.string();
    std::ostringstream out;
    EXPECT_EQ(Runner(missing, out).run(), kExitScriptError);
    EXPECT_NE(out.str().find("cannot read"), std::string::npos) << out.str();
}

TEST(ScriptErrors, TheRestOfALineStartsAtTheWordItIsAfter) {
    // Words are split on any white space; a text after them must start where the words say.
    auto lines = parseScript("expect text\vPanel/Title\fTwo  words \r\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"expect", "text", "Panel/Title", "Two", "words"}));
    // White space inside the rest is kept as typed, while the blank and line ending after the last
    // word are dropped. An index past the last word gives an empty text.
    EXPECT_EQ(lines[0].rest(2), "Panel/Title\fTwo  words");
    EXPECT_EQ(lines[0].rest(3), "Two  words");
    EXPECT_EQ(lines[0].rest(9), "");
}

TEST(ScriptErrors, AStoredStringThatIsNotUtf8IsDumpedNotFatal) {
    const auto dump =
        std::filesystem::temp_directory_path() / ("ringshot_dump_" + std::to_string(::getpid()) + ".json");
    RunnerOptions opt;
    opt.start = "IndoorShooting";
    opt.dump = dump.string();
    std::ostringstream out;
    Runner runner(opt, out);
    // The last line is meant to fail, so that a stray byte also passes through the expectation's
    // failure. The run must still end with that exit code and write its dump.
    EXPECT_EQ(runner.runScript(parseScript("prefs Name string caf\xe9 \xff\nframes 1\n"
                                           "expect field AdsManager.isNetConnected \"\xff\"\n")),
              kExitExpectFailed)
        << out.str();
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("caf\xef\xbf\xbd"), std::string::npos) << "written with U+FFFD in its place";
    std::filesystem::remove(dump);
}

}  // namespace
}  // namespace rs
