/*
 * Plays the running game at random, within a budget of frames, to reach states a fixed script
 * would not. Each turn first deals with a full-screen ad or the consent form, and otherwise draws
 * one weighted action that suits the current scene. Actions queue their input on the runner and
 * then advance enough frames for it to be delivered. The loop ends when the budget or time is used
 * up or the game quits, and counts it as a failure when no screen offers a control for too long.
 */
#include "headless/walk.h"

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ads/services.h"
#include "cannon/tags.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "headless/cannon_bot.h"
#include "headless/pressables.h"
#include "headless/runner.h"

namespace rs {

namespace {

constexpr glm::vec2 kScreen{1920.f, 1080.f};
// 3600 frames, which is 60 seconds at the runner's 60 frames a second.
constexpr long kStuckFrames = 60 * 60;

bool live(const GameObject* g) { return !g->isPendingDestroy() && g->activeInHierarchy(); }

// Buttons that move the game on are pressed more often than the rest; quitting rarely.
double weightOf(const GameObject& g) {
    const std::string& n = g.name;
    std::string path = g.path();
    // Tested on the path and before the name rules, since the button's own name does not tell
    // which panel it confirms.
    if (path.find("ExitPanel/Yes") != std::string::npos) return 0.05;
    if (n == "FireArea") return 0.3;  // the walk's shots press it the long way
    if (n == "Play" || n.ends_with("Mode") || n == "Next" || n.starts_with("ShootingLevel") ||
        n.starts_with("CannonLevel"))
        return 3;
    // The rewarded offers.
    if (n.starts_with("Free") || n.starts_with("Get2x") || n == "SkipLevel" || n == "Watch") return 2;
    return 1;
}

class Walk {
public:
    Walk(Runner& runner, const WalkOptions& options, std::ostream& out)
        : runner_(runner), options_(options), out_(out), rng_(options.seed) {}

    // The budget counts from the frames already run, because the runner's total never starts
    // again. It is checked between steps, so the last step may run past it.
    int run() {
        const long end = runner_.framesRun() + options_.frames;
        std::string scene;
        while (runner_.framesRun() < end && !Runner::gameQuit() && !runner_.exceededTime()) {
            std::string now = runner_.engine().scenes().active().name();
            // Scenes are told apart by name only, so one that reloads under its own name is not
            // counted as entered again.
            if (now != scene) {
                scene = now;
                ++entered_[scene];
                say("enters " + scene);
            }
            // Both calls advance frames themselves, and skipping the rest keeps that time out of
            // the idle count.
            if (coveredByAd() || consentFormUp()) continue;
            long before = runner_.framesRun();
            bool offered = step(scene);
            // Idle time is counted in frames, not steps: a wait of 120 frames on an empty screen
            // adds 120, and one screen with a control sets it back to 0.
            idle_ = offered ? 0 : idle_ + (runner_.framesRun() - before);
            if (idle_ > kStuckFrames) {
                say("stuck: nothing to press for " + std::to_string(idle_ / 60) + " s");
                summary();
                return kExitExpectFailed;
            }
        }
        summary();
        return kExitOk;
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    // The added 1 means a step always asks for at least one frame: frames(0, 3) gives 1 to 180.
    long frames(double loSeconds, double hiSeconds) {
        return static_cast<long>(uniform(loSeconds, hiSeconds) * 60) + 1;
    }
    bool chance(double p) { return uniform(0, 1) < p; }

    void say(const std::string& what) {
        out_ << "walk " << runner_.framesRun() << " " << runner_.engine().scenes().active().name() << ": " << what
             << std::endl;  // flushed: a crash keeps the steps that led to it
    }

    // A full-screen ad: mostly watched to the end, sometimes closed early with its X.
    bool coveredByAd() {
        auto ad = services::fullScreenAd();
        if (!ad) return false;
        say("watches " + ad->network + " " + ad->format);
        // -1 never equals the frame counter, so the ad then plays until it ends by itself.
        long closeAfter = chance(0.25) ? frames(0.3, 4) : -1;
        for (long f = 0; services::fullScreenAd(); ++f) {
            if (f == closeAfter) {
                say("closes the ad");
                services::closeFullScreenAd();
                ++count_["adsClosed"];
            }
            // A runner that refuses a frame would leave the ad up forever, so the wait stops here
            // and run() sees why.
            if (!runner_.frames(1)) break;
        }
        return true;
    }

    // The consent dialog: answered at once or after a look, or left to go by itself.
    bool consentFormUp() {
        if (!services::consentFormShowing()) return false;
        runner_.frames(frames(0.1, 1.5));
        // The form may have gone during the look, so it is asked for again before it is dismissed.
        if (services::consentFormShowing() && chance(0.6)) {
            say("dismisses the consent form");
            services::dismissConsentForm();
            runner_.frames(1);
        }
        return true;
    }

    // One step; false when the screen offered nothing to press.
    bool step(const std::string& scene) {
        SceneManager& sm = runner_.engine().scenes();
        std::vector<Pressable> all = pressables(sm);
        // Null outside a level, which leaves both flags false and the level actions at weight 0.
        const PlayMode* level = playModeOfScene(scene);
        bool shooting = level && level->shooting;
        bool cannon = level && !level->shooting;
        enum Action { Press, Shoot, Hold, Fire, PlayStand, Wait, Back, Away, Tap, Restart, kActions };
        // Weights are relative and need not add up to 1. In a shooting level with something to
        // press they total 9.27, so a shot is drawn about 54% of the time; in a menu the total is
        // 6.27 and a press takes about 64%.
        double w[kActions] = {};
        // In a level the walk mostly plays; pause, home and the panels still come up often enough.
        w[Press] = all.empty() ? 0 : shooting || cannon ? 1.5 : 4;
        w[Shoot] = shooting ? 5 : 0;
        w[Hold] = shooting ? 0.5 : 0;
        w[Fire] = cannon ? 5 : 0;
        w[PlayStand] = cannon ? 0.2 : 0;
        w[Wait] = 1.5;
        w[Back] = 0.4;
        w[Away] = 0.06;
        w[Tap] = 0.3;
        w[Restart] = 0.01;
        // The drawn index is used as an Action, so the array must stay in the enum's order.
        switch (std::discrete_distribution<int>(std::begin(w), std::end(w))(rng_)) {
            case Press: press(pick(all)); break;
            case Shoot: shoot(); break;
            case Hold: holdFire(); break;
            case Fire: fire(); break;
            case PlayStand: playStand(); break;
            case Wait: runner_.frames(frames(0, 3)); break;
            case Back: backKey(); break;
            case Away: away(); break;
            case Tap: tap({uniform(0, kScreen.x), uniform(0, kScreen.y)}); break;
            case Restart:
                // The player kills the app wherever it is and starts it again.
                say("starts the game again");
                ++count_["restarts"];
                runner_.restart();
                runner_.frames(1);
                break;
        }
        // Only the list's size is read here: after the action, above all a restart, the objects it
        // points to may be gone.
        return !all.empty();
    }

    // The list must not be empty, which step() ensures by giving Press no weight then. With Play
    // (3), a plain button (1) and the exit panel's Yes (0.05), Play is picked about 74% of the
    // time.
    const Pressable& pick(const std::vector<Pressable>& all) {
        std::vector<double> weights;
        for (const auto& p : all) weights.push_back(weightOf(*p.obj));
        return all[static_cast<size_t>(std::discrete_distribution<int>(weights.begin(), weights.end())(rng_))];
    }

    void press(const Pressable& p) {
        auto* rt = p.obj->getComponent<RectTransform>();
        if (p.button) {
            say("presses " + p.obj->path());
            ++count_["presses"];
            tap(rt->screenCenter());
            return;
        }
        // A slider or scroll bar: pressed somewhere on its track and dragged to another place.
        Track track = p.slider ? p.slider->track() : p.bar->track();
        glm::vec2 from = track.at(static_cast<float>(uniform(0, 1))), to = track.at(static_cast<float>(uniform(0, 1)));
        say("drags " + p.obj->path());
        ++count_["drags"];
        // The whole drag is queued before any frame runs: press at delay 0, moves at 1 to held,
        // release at held + 1. That takes held + 2 frames, so held = 3 needs 5. The lambdas copy
        // their points because they run later.
        runner_.queueInput([from] { Input::setPointer(from, true); });
        long held = frames(0.05, 0.6);
        for (long f = 1; f <= held; ++f) {
            // The last move has f equal to held, so the pointer is at the end point before the
            // release.
            glm::vec2 at = from + (to - from) * (static_cast<float>(f) / static_cast<float>(held));
            runner_.queueInput([at] { Input::setPointer(at, true); }, static_cast<size_t>(f));
        }
        runner_.queueInput([to] { Input::setPointer(to, false); }, static_cast<size_t>(held + 1));
        runner_.frames(held + 2);
    }

    // Press and release fall in separate frames, so the game gets a frame with the pointer down.
    void tap(glm::vec2 at) {
        runner_.queueInput([at] { Input::setPointer(at, true); });
        runner_.queueInput([at] { Input::setPointer(at, false); }, 1);
        runner_.frames(2);
    }

    void shoot() {
        // Repeated entries act as weights: "15" is drawn 3 times in 14.
        static const char* kAims[] = {"15", "15", "15", "10", "10",   "9",     "8",
                                      "7",  "5",  "3",  "1",  "wood", "Board", "LooseCrate1"};
        const char* what = kAims[std::uniform_int_distribution<size_t>(0, std::size(kAims) - 1)(rng_)];
        say(std::string("shoots at ") + what);
        ++count_["shots"];
        // With nothing to aim at, one frame still passes, so the walk cannot spin without using
        // its budget.
        if (!runner_.shoot(what)) runner_.frames(1);
    }

    // Holds the fire area for a while, dragging the aim about: a release fires, a long hold auto-fires.
    void holdFire() {
        GameObject* area = runner_.engine().scenes().active().find("FireArea");
        auto* rt = area && live(area) ? area->getComponent<RectTransform>() : nullptr;
        if (!rt) {
            runner_.frames(1);
            return;
        }
        glm::vec2 at = rt->screenCenter();
        long held = frames(0.1, 6);
        float dx = static_cast<float>(uniform(-2, 2)), dy = static_cast<float>(uniform(-2, 2));
        say("holds the fire area " + std::to_string(held) + " frames");
        ++count_["holds"];
        runner_.queueInput([at] { Input::setPointer(at, true); });
        // The press takes delay 0, the drags 1 to held - 1 and the release held, hence held + 1
        // frames in all. The same dx and dy are fed each time, so the aim drifts steadily one way.
        for (long f = 1; f < held; ++f)
            runner_.queueInput(
                [at, dx, dy] {
                    Input::setPointer(at, true);
                    Input::setAxis("Mouse X", dx);
                    Input::setAxis("Mouse Y", dy);
                },
                static_cast<size_t>(f));
        runner_.queueInput(
            [at] {
                Input::setAxis("Mouse X", 0);
                Input::setAxis("Mouse Y", 0);
                Input::setPointer(at, false);
            },
            static_cast<size_t>(held));
        runner_.frames(held + 1);
    }

    void fire() {
        // The spread is drawn first and the offset within it, so near misses are more common than
        // wide ones, up to 80 pixels on each axis.
        float noise = static_cast<float>(uniform(0, 80));
        glm::vec2 off{static_cast<float>(uniform(-noise, noise)), static_cast<float>(uniform(-noise, noise))};
        say("fires at a target");
        ++count_["balls"];
        runner_.fireAt(tags::Target, off);
        runner_.frames(frames(0, 1));
    }

    void playStand() {
        say("plays the stand out");
        ++count_["stands"];
        StandOutcome o = playOpenStand(runner_, {.noisePixels = static_cast<float>(uniform(0, 60))}, rng_);
        say(std::string("stand ") + (o.won ? "won" : "not won") + " with " + std::to_string(o.ballsUsed) + " balls");
    }

    void backKey() {
        say("presses the back key");
        ++count_["backKeys"];
        runner_.queueInput([] { Input::pressKey(Input::kBackKey); });
        runner_.frames(1);
    }

    // Leaves the app for a while and comes back (an app-open ad may greet the return).
    void away() {
        long gone = frames(0.2, 8);
        say("leaves the app for " + std::to_string(gone) + " frames");
        ++count_["away"];
        runner_.queueInput([] { Application::setBackground(true); });
        // Frames go on running while the app is in the background; the return is queued only after
        // them and needs one more frame to take effect.
        runner_.frames(gone);
        runner_.queueInput([] { Application::setBackground(false); });
        runner_.frames(1);
    }

    void summary() {
        out_ << "walk: " << runner_.framesRun() << " frames;";
        // Both maps are sorted by name, and an action that never happened is left out rather than
        // shown as 0.
        for (const auto& [what, n] : count_) out_ << " " << what << " " << n;
        out_ << "; scenes entered:";
        for (const auto& [name, n] : entered_) out_ << " " << name << " " << n;
        out_ << "\n";
    }

    Runner& runner_;
    WalkOptions options_;
    std::ostream& out_;
    // The walk's own draws all come from this one generator, so adding or reordering a draw
    // changes what a given seed plays from there on.
    std::mt19937 rng_;
    long idle_ = 0;
    std::map<std::string, int> count_, entered_;
};

}  // namespace

int runWalk(Runner& runner, const WalkOptions& options, std::ostream& out) { return Walk(runner, options, out).run(); }

}  // namespace rs
