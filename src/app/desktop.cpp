#include "app/desktop.h"

#include <ostream>

#include "engine/application.h"
#include "engine/log.h"

namespace rs {

namespace {

int cannotStart(std::ostream& out, const RunnerOptions& options) {
    out << "cannot start scene \"" << options.start << "\"\n";
    return kExitScriptError;
}

int realTime(Client& client, const RunnerOptions& options, std::ostream& out) {
    if (!options.services.empty()) {
        out << "--services: the service world comes with the ad services, which are not built yet\n";
        return kExitScriptError;
    }
    Runner runner(options, out);
    runner.boot();
    if (!runner.openStartScene()) return cannotStart(out, options);
    runRealTime(client, runner.engine(), options.maxSeconds);
    runner.engine().shutdown();  // the store commits on quit
    return kExitOk;
}

}  // namespace

int runDesktop(const RunnerOptions& options, std::ostream& out, const ClientOptions& co) {
    Client client;
    std::string error;
    if (!client.open(co, error)) {
        out << "cannot open the window (" << error << ")\n";
        return kClientUnavailable;
    }
    bool scripted = !options.script.empty();
    if (!scripted && co.screenshot.empty() && co.frames <= 0) return realTime(client, options, out);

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
