// Ringshot's command line: the desktop client when a display exists, else the headless runner.
#include <CLI/CLI.hpp>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "ads/services.h"
#include "cannon/cannon_levels.h"
#include "core/content.h"
#include "core/scene_names.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "headless/balance.h"
#include "headless/replay.h"
#include "headless/runner.h"
#ifdef RINGSHOT_CLIENT
#include "app/desktop.h"
#include "client/scale_control.h"
#endif

namespace {

// An empty value (`--start=`, `--prefs ""`) is a mistake, not a request for the default: an empty
// --prefs would otherwise open the player's own store.
const CLI::Validator kNonEmpty(
    [](const std::string& s) { return s.empty() ? std::string("the value is empty") : std::string(); }, "NONEMPTY");

// Accepts a value when std::stod consumes the whole string and the result is finite and not
// negative. CLI11 reads an empty return as success and other text as the error message.
const CLI::Validator kSeconds(
    [](const std::string& s) {
        // "2.5" passes: stod uses 3 of 3 characters. "5s" fails: stod stops after 1 of 2
        // characters, so used differs from the size. Without that check the trailing text would be
        // dropped in silence.
        double v = 0;
        try {
            size_t used = 0;
            v = std::stod(s, &used);
            if (used != s.size()) return std::string("not a number: " + s);
        } catch (const std::exception&) {
            // stod throws on text without a number and also on one out of a double's range, such
            // as 1e999; both end up here.
            return std::string("not a number: " + s);
        }
        // stod also parses "nan" and "inf", which is why finiteness is tested and not just the
        // sign.
        return std::isfinite(v) && v >= 0 ? std::string() : std::string("not a finite number of seconds >= 0: " + s);
    },
    "SECONDS");

// The window's own range on a software rasteriser, as --help tells it.
std::string softwareScaleText() {
#ifdef RINGSHOT_CLIENT
    rs::client::ScaleRule rule;
    char text[48];
    std::snprintf(text, sizeof text, "between %.2g and %.2g", static_cast<double>(rule.minScale()),
                  static_cast<double>(rule.maxScale()));
    return text;
#else
    return "less";
#endif
}

}  // namespace

// Control runs in one direction: parse, load the content and cannon tables, then the report, the
// window or the headless runner. Each branch that handles the request returns its exit code, and
// what falls through ends in the headless runner at the bottom.
int main(int argc, char** argv) {
    // Under a file-size limit (a quota, `ulimit -f`) a write past it would kill the game; ignored,
    // it fails with EFBIG and the store plays on from memory as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Ringshot: a first-person target-shooting game"};
    // The options below are bound to these variables by reference, so parse() writes straight into
    // them. An option that is not given leaves its variable at the initial value set here.
    rs::RunnerOptions opt;
    bool headless = false;
    bool quiet = false;
    // Kept apart from opt.prefs: since kNonEmpty refuses an empty value, an empty string after
    // parsing means that --prefs was not given.
    std::string prefs;
    app.add_flag("--headless", headless, "run without a window (the bot, or a script)");
    app.add_option("--script", opt.script, "scenario script to run")->check(kNonEmpty);
    app.add_option("--start", opt.start,
                   "scene to open after booting the long-lived controllers (default: the first scene, Loading)")
        ->check(kNonEmpty);
    app.add_option("--prefs", prefs, "preference store file (:memory: for none)")->check(kNonEmpty);
    app.add_option("--services", opt.services, "service world file")->check(kNonEmpty);
    app.add_option("--seed", opt.seed, "random seed");
    app.add_option("--dump", opt.dump, "write the state document here at the end")->check(kNonEmpty);
    app.add_option("--max-seconds", opt.maxSeconds, "stop after this many seconds of game time")->check(kSeconds);
    app.add_option("--level", opt.level,
                   "with --start IndoorShooting, OutdoorShooting or CanonShooting: the level to play");
    app.add_option("--commit-trace", opt.commitTrace, "append each store commit's values to this file (kill trials)")
        ->check(kNonEmpty);
    app.add_flag("--quiet", quiet, "do not echo the debug log");
    bool walk = false;
    long walkFrames = 4000;
    // The pointer is kept because --walk-frames and --replay name this option in their own rules
    // further down.
    CLI::Option* walkFlag =
        app.add_flag("--walk", walk, "headless, without a script: a random walk through the game (the soak)");
    app.add_option("--walk-frames", walkFrames, "with --walk: how many frames the walk lasts (default 4000)")
        ->check(CLI::Range(1L, 5184000L))
        ->needs(walkFlag);
    bool report = false;
    std::string csv;
    app.add_flag("--report", report, "print the play funnel from the recorded analytics and write it as CSV");
    app.add_option("--csv", csv, "with --report: the CSV file (default: funnel.csv beside the store)");
    std::string screenshot;
    int frames = 0, width = 1280, height = 720;
    bool fullscreen = false;
    app.add_option("--screenshot", screenshot, "window: write a PNG of the last frame")->check(kNonEmpty);
    app.add_option("--frames", frames, "window: run this many fixed frames (with a script: the screenshot's frame)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--width", width, "window width")->check(CLI::Range(160, 16384));
    app.add_option("--height", height, "window height")->check(CLI::Range(90, 16384));
    app.add_flag("--fullscreen", fullscreen, "window: start full screen (F11 toggles)");
    float renderScale = 0.f;
    app.add_option("--render-scale", renderScale,
                   "window: draw the 3D world at this share of the window's size, the UI at full size "
                   "(default: 1; on a software rasteriser played by hand it moves " +
                       softwareScaleText() + " to hold the frame rate)")
        ->check(CLI::Range(0.25f, 1.f));
    int balanceLevel = 0, balanceRuns = 40;
    float balanceNoise = 28.f;
    app.add_option("--balance", balanceLevel, "headless: play both stands of this cannon level many times, CSV out")
        ->check(CLI::Range(1, 30));
    app.add_option("--runs", balanceRuns, "with --balance: runs per stand")->check(CLI::Range(1, 100000));
    app.add_option("--noise", balanceNoise, "with --balance: the bot's aiming noise in pixels")
        ->check(CLI::Range(0.f, 500.f));
    // The exclusions below must follow the add_option calls they refer to, because get_option
    // throws for a name not registered yet.
    CLI::Option* replayOpt =
        app.add_option("--replay", opt.replay,
                       "play this replay of a level, in the window or with --headless (then checked against the "
                       "recorded end)")
            ->check(kNonEmpty);
    replayOpt->excludes(app.get_option("--script"))->excludes(walkFlag)->excludes(app.get_option("--balance"));
    walkFlag->needs(app.get_option("--headless"))
        ->excludes(app.get_option("--script"))
        ->excludes(app.get_option("--balance"));
    // CLI11 reports --help by an exception too, with exit code 0, so the handler has to tell it
    // from a real mistake.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        // CLI11's own exit codes (105, 114, ...) mean nothing to the scripts that call us.
        std::cerr << "ringshot: " << e.what() << " (see --help)\n";
        return rs::kExitScriptError;
    }

    // Set before the tables are loaded, so that --quiet also covers what loading logs.
    rs::Log::setEcho(!quiet);
    std::string error;
    // Both tables are loaded before any mode is chosen; a missing or bad one ends the program
    // here, even for --report.
    auto content = rs::Content::load(rs::Content::defaultPath(), error);
    if (!content) {
        std::cerr << "cannot start: " << error << "\n";
        return rs::kExitScriptError;
    }
    rs::Content::set(*content);
    auto cannon = rs::CannonLevels::load(rs::CannonLevels::defaultPath(), error);
    if (!cannon) {
        std::cerr << "cannot start: " << error << "\n";
        return rs::kExitScriptError;
    }
    rs::CannonLevels::set(*cannon);
    // Settled before the replay folder and the analytics path, as both are derived from this path.
    opt.prefs = prefs.empty() ? rs::PrefsStore::defaultPath() : prefs;
    // Each level played is recorded beside the store (a playback itself runs on a store in memory).
    if (!report) opt.replayFolder = rs::replayFolderFor(opt.prefs);
    if (report) {
        std::string db = rs::services::analyticsPathFor(opt.prefs);
        // For a db of "/a/b/x.db" the last slash is at 4, so substr(0, 5) gives "/a/b/" and the
        // CSV becomes "/a/b/funnel.csv". Without a slash npos + 1 wraps to 0, the folder part is
        // empty and the file lands in the current folder.
        if (csv.empty()) csv = db.empty() ? "funnel.csv" : (db.substr(0, db.find_last_of('/') + 1) + "funnel.csv");
        return rs::services::printReport(opt.prefs, csv, std::cout);
    }
    // --frames 0 equals the default, so it does not count as asking for the window.
    bool wantsWindow = !screenshot.empty() || frames > 0;
    if (headless && wantsWindow) {
        std::cout << "--screenshot and --frames need the window, not --headless\n";
        return rs::kExitScriptError;
    }
#ifdef RINGSHOT_CLIENT
    if (!headless) {
        std::string why;
        if (rs::displayAvailable(why)) {
            // Without --start the window opens the first scene, as the game does; a --level alone
            // still plays that range level.
            rs::RunnerOptions windowed = opt;
            // Played by hand, the window shows the test ads of the default world.
            if (windowed.services.empty() && windowed.script.empty() && windowed.replay.empty() && screenshot.empty() &&
                frames == 0)
                windowed.services = rs::dataDir() + "/services.json";
            // With a --level but no --start the window would open the first scene and the level
            // would have no range to apply to, so the scene is filled in. A copy is changed, which
            // leaves opt as parsed for the headless fallback.
            if (windowed.start.empty() && windowed.level > 0) windowed.start = rs::scenes::IndoorShooting;
            rs::ClientOptions co{screenshot, frames, width, height, fullscreen};
            co.renderScale = renderScale;
            int rc = rs::runDesktop(windowed, std::cout, co);
            // kClientUnavailable is the one result that goes on to the headless path; every other
            // code, errors included, is final.
            if (rc != rs::kClientUnavailable) return rc;
        }
        // A screenshot or a frame count cannot be met without a window, so this is an error and
        // not a fallback. The reason stays empty when a display was found but the client could not
        // use it.
        if (wantsWindow) {
            std::cout << "no window for --screenshot" << (why.empty() ? "" : " (" + why + ")") << "\n";
            return rs::kExitScriptError;
        }
        std::cout << "no display: running headless\n";
    }
#else
    if (wantsWindow) {
        std::cout << "this build has no desktop client: --screenshot and --frames are not available\n";
        return rs::kExitScriptError;
    }
    if (!headless) std::cout << "no desktop client in this build: running headless\n";
#endif
    // Copied under --walk alone; otherwise the runner would receive the 4000 default of a walk
    // nobody asked for.
    if (walk) opt.walkFrames = walkFrames;
    rs::Runner runner(opt, std::cout);
    // The option's range starts at 1, so 0 means that --balance was not given. The runner has to
    // be booted and its start scene open before runBalance() can play on it.
    if (balanceLevel > 0) {
        runner.boot();
        if (!runner.openStartScene()) return rs::kExitScriptError;
        return rs::runBalance(runner, balanceLevel, balanceRuns, opt.seed, balanceNoise, std::cout);
    }
    return runner.run();
}
