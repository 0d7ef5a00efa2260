#include "app/desktop.h"

#include <csignal>
#include <filesystem>
#include <ostream>

#include "ads/services.h"
#include "engine/application.h"
#include "engine/log.h"
#include "headless/state_dump.h"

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

// Played by hand. With --dump the state document is written once the first scene is open, at quit,
// and whenever the process gets SIGUSR1 (at the end of the next frame), so that a test driving the
// window with real input can watch the game.
int realTime(Client& client, const RunnerOptions& options, std::ostream& out) {
    Runner runner(options, out);
    if (!runner.boot()) return kExitScriptError;  // a world file that cannot be read
    if (!runner.openStartScene()) return cannotStart(out, options);
    Engine& engine = runner.engine();
    std::function<void()> afterFrame;
    if (!options.dump.empty()) {
        dumpAsked = 0;
        std::signal(SIGUSR1, askForDump);
        afterFrame = [&] {
            if (!dumpAsked) return;
            dumpAsked = 0;
            writeDumpWhole(engine, options.dump);
        };
        writeDumpWhole(engine, options.dump);  // there from the start: from now on a signal is heard
    }
    runRealTime(client, engine, options.maxSeconds, afterFrame);
    if (!options.dump.empty()) {
        std::signal(SIGUSR1, SIG_IGN);
        writeDumpWhole(engine, options.dump);
    }
    engine.shutdown();                // the store commits on quit
    services::closeAnalyticsStore();  // a last try for events still waiting, then closed
    return kExitOk;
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
