#include "app/desktop.h"

#include <csignal>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <ostream>

#include "ads/services.h"
#include "engine/application.h"
#include "engine/log.h"
#include "core/scene_names.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "headless/replay.h"
#include "headless/state_dump.h"
#include "scenes/scene_parts.h"

namespace rs {

namespace {

int cannotStart(std::ostream& out, const RunnerOptions& options) {
    out << "cannot start scene \"" << options.start << "\"\n";
    return kExitScriptError;
}

volatile std::sig_atomic_t dumpAsked = 0;
void askForDump(int) { dumpAsked = 1; }

// Written beside and renamed over, so that a reader never sees half a document.
void writeDumpWhole(Engine& engine, const std::string& path) {
    std::string part = path + ".part";
    std::error_code ec;
    if (writeStateDocument(engine, part)) std::filesystem::rename(part, path, ec);
    if (ec) Log::error("cannot write the state document to " + path + ": " + ec.message());
}

// The game played by hand on its own store. With --dump the state document is written once the
// first scene is open, at quit, and whenever the process gets SIGUSR1 (at the end of the next
// frame), so that a test driving the window with real input can watch the game. A result panel's
// "Watch replay" ends this run with the level recorded so far in `watch`.
int playByHand(Client& client, const RunnerOptions& options, std::ostream& out, std::optional<Replay>& watch) {
    Runner runner(options, out);
    if (!runner.boot()) return kExitScriptError;  // a world file that cannot be read
    if (!runner.openStartScene()) return cannotStart(out, options);
    Engine& engine = runner.engine();
    if (!options.dump.empty()) {
        dumpAsked = 0;
        std::signal(SIGUSR1, askForDump);
        writeDumpWhole(engine, options.dump);  // there from the start: from now on a signal is heard
    }
    bool asked = false;
    runRealTime(client, engine, options.maxSeconds, [&] {
        if (dumpAsked && !options.dump.empty()) {
            dumpAsked = 0;
            writeDumpWhole(engine, options.dump);
        }
        asked = Application::takeReplayAsk() && runner.recorder();
        return !asked;
    });
    runner.endRecording();
    if (asked && runner.recorder()->last()) watch = *runner.recorder()->last();
    if (!options.dump.empty()) {
        std::signal(SIGUSR1, SIG_IGN);
        writeDumpWhole(engine, options.dump);
    }
    engine.shutdown();                // the store commits on quit
    services::closeAnalyticsStore();  // a last try for events still waiting, then closed
    return kExitOk;
}

// The speed of a playback in the window and its label.
struct PlaybackControl {
    float speed = 1.f;
    bool paused = false;
    Ref<Text> label;

    void watch(const InputCall& c) {
        if (c.kind == InputCall::Kind::Key && c.name == "P") paused = !paused;
        if (c.kind == InputCall::Kind::Button && c.name == action::kFire && c.held) paused = !paused;
        if (c.kind == InputCall::Kind::Key && c.name == "Faster") speed = std::min(2.f, speed * 2.f);
        if (c.kind == InputCall::Kind::Key && c.name == "Slower") speed = std::max(0.5f, speed * 0.5f);
        show();
    }
    void show() {
        if (!label) return;
        const char* times = speed >= 2.f ? "\u00d72" : speed <= 0.5f ? "\u00d70.5" : "\u00d71";
        label->text = std::string(paused ? "Replay paused " : "Replay ") + times;
    }
    void makeLabel(Engine& engine) {
        if (label) return;
        GameObject* root = parts::uiRoot(engine.scenes().persistent(), "ReplayLabel");
        if (auto* canvas = root->getComponent<Canvas>()) canvas->sortOrder = 100;
        label = parts::text(engine.scenes().persistent(), root,
                            {.name = "ReplaySpeed",
                             .pos = {600, 370},  // from the centre: right of the HUD's ball count
                             .text = "Replay",
                             .fontSize = parts::type::Label,
                             .size = {400, 60},
                             .color = Color::white()});
        show();
    }
};

// Plays a replay in the window at its recorded pace (times the speed), on a store in memory.
void watchReplay(Client& client, const Replay& replay, const RunnerOptions& options, std::ostream& out) {
    RunnerOptions po;
    po.replay = "window";
    po.dump = options.dump;
    po.seed = options.seed;
    Runner runner(po, out);
    PlaybackControl control;
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    PlaybackHooks hooks;
    hooks.watch = [&control](const InputCall& c) { control.watch(c); };
    if (!options.dump.empty()) std::signal(SIGUSR1, askForDump);
    hooks.between = [&](float dt) {
        Engine& engine = runner.engine();
        if (!engine.renderHook) {
            engine.renderHook = [&client, &engine] { client.render(engine); };
            if (!options.dump.empty()) writeDumpWhole(engine, options.dump);
        }
        auto dumpIfAsked = [&] {
            if (!dumpAsked || options.dump.empty()) return;
            dumpAsked = 0;
            writeDumpWhole(engine, options.dump);
        };
        dumpIfAsked();
        control.makeLabel(engine);
        client.pollInput();
        while (control.paused && !Application::quitRequested()) {
            client.render(engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            client.pollInput();
            dumpIfAsked();
            due = Clock::now();
        }
        if (Application::quitRequested()) return false;
        due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt / control.speed));
        std::this_thread::sleep_until(due);
        return true;
    };
    int rc = playReplay(runner, replay, out, hooks);
    if (!options.dump.empty()) std::signal(SIGUSR1, SIG_IGN);
    if (rc == kExitScriptError) Log::error("the replay cannot be played; back to the menu");
    bool quit = Application::quitRequested();
    if (runner.booted()) {
        if (!options.dump.empty()) writeDumpWhole(runner.engine(), options.dump);
        runner.engine().renderHook = nullptr;
        runner.engine().shutdown();
    }
    if (quit) Application::quit();  // the next run's boot would forget it
}

// The window played by hand; with --replay, that replay first, then the menu.
int realTime(Client& client, const RunnerOptions& given, std::ostream& out) {
    RunnerOptions options = given;
    options.keepLastReplay = true;
    std::optional<Replay> watch;
    if (!options.replay.empty()) {
        std::string error;
        watch = readReplay(options.replay, error);
        if (!watch) Log::error("replay refused: " + error + "; back to the menu");
        options.replay.clear();
    }
    while (true) {
        if (watch) {
            watchReplay(client, *watch, options, out);
            watch.reset();
            if (Application::quitRequested()) return kExitOk;
            // Back to the menu, on the player's own store.
            options.start = scenes::MainMenu;
            options.level = 0;
        }
        int rc = playByHand(client, options, out, watch);
        if (!watch) return rc;
    }
}

}  // namespace

int runDesktop(const RunnerOptions& options, std::ostream& out, const ClientOptions& asked) {
    Client client;
    std::string error;
    bool scripted = !options.script.empty();
    bool fixedFrames = scripted || !asked.screenshot.empty() || asked.frames > 0;
    ClientOptions co = asked;
    co.steadyScale = co.steadyScale || fixedFrames;  // the same pictures every run
    if (!client.open(co, error)) {
        out << "cannot open the window (" << error << ")\n";
        return kClientUnavailable;
    }
    if (!fixedFrames) return realTime(client, options, out);

    Runner runner(options, out);
    long rendered = 0;
    bool shotDone = false;
    int shotFailed = 0;
    auto takeShot = [&] {
        std::string why;
        if (client.screenshot(runner.engine(), co.screenshot, why)) {
            Log::info("screenshot " + co.screenshot + " after " + std::to_string(rendered) + " frames");
        } else {
            out << "screenshot failed: " << why << "\n";
            shotFailed = 1;
        }
        shotDone = true;
    };
    // A closed window asks the game to quit; the runner ends at the end of that frame.
    runner.setFrontEnd({[&] { client.pollInput(); },
                        [&] {
                            if (shotDone) return;  // the picture is taken; the script runs on unseen
                            client.render(runner.engine());
                            ++rendered;
                            if (co.frames > 0 && rendered >= co.frames && !co.screenshot.empty()) takeShot();
                        }});
    int rc = kExitOk;
    if (scripted) {
        rc = runner.run();
    } else {
        runner.boot();
        if (!runner.openStartScene()) return cannotStart(out, options);
        runner.frames(co.frames > 0 ? co.frames : 1);
        runner.engine().shutdown();
    }
    if (!co.screenshot.empty() && !shotDone && !Application::quitRequested()) {
        if (rendered == 0) {
            out << "no frame to take a screenshot of\n";
            return rc == kExitOk ? kExitScriptError : rc;
        }
        takeShot();
    }
    return rc != kExitOk ? rc : shotFailed;
}

}  // namespace rs
