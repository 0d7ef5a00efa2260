// Ringshot's command line: the headless runner (the desktop client joins it later).
#include <CLI/CLI.hpp>
#include <iostream>

#include "core/content.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "headless/runner.h"

int main(int argc, char** argv) {
    CLI::App app{"Ringshot: a first-person target-shooting game"};
    rs::RunnerOptions opt;
    bool headless = false;
    bool quiet = false;
    std::string prefs;
    app.add_flag("--headless", headless, "run without a window (the bot, or a script)");
    app.add_option("--script", opt.script, "scenario script to run");
    app.add_option("--start", opt.start, "scene to open after booting the long-lived controllers");
    app.add_option("--prefs", prefs, "preference store file (:memory: for none)");
    app.add_option("--services", opt.services, "service world file");
    app.add_option("--seed", opt.seed, "random seed");
    app.add_option("--dump", opt.dump, "write the state document here at the end");
    app.add_option("--max-seconds", opt.maxSeconds, "stop after this many seconds of game time");
    app.add_option("--level", opt.level, "with --start IndoorShooting or OutdoorShooting: the level to play");
    app.add_flag("--quiet", quiet, "do not echo the debug log");
    CLI11_PARSE(app, argc, argv);

    rs::Log::setEcho(!quiet);
    std::string error;
    auto content = rs::Content::load(rs::Content::defaultPath(), error);
    if (!content) {
        std::cerr << "cannot start: " << error << "\n";
        return rs::kExitScriptError;
    }
    rs::Content::set(*content);
    opt.prefs = prefs.empty() ? rs::PrefsStore::defaultPath() : prefs;
    if (!headless) std::cout << "no desktop client in this build yet: running headless\n";
    rs::Runner runner(opt, std::cout);
    return runner.run();
}
