#include "headless/runner.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "ads/analytics_record.h"
#include "ads/services.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/bindings.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/wall_clock.h"
#include "headless/aim.h"
#include "headless/cannon_aim.h"
#include "headless/replay.h"
#include "headless/state_dump.h"
#include "headless/walk.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "player/playercontroller.h"
#include "scenes/boot.h"

namespace rs {

Runner::Runner(RunnerOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

Runner::~Runner() {
    Input::setLookHandler(nullptr);
    recorder_.reset();
    if (engine_) engine_->shutdown();
}

void Runner::endRecording() {
    if (recorder_) recorder_->finish();
}

bool Runner::boot() {
    resetGameStatics();
    clearAnalyticsEvents();
    Application::reset();
    WallClock::reset();
    // Without a world file the runner plays offline; `net on` or `service` lines bring the world in.
    services::resetWorld(!options_.services.empty());
    if (!options_.services.empty()) {
        std::string error;
        if (!services::loadWorld(options_.services, error)) {
            out_ << "--services: " << error << "\n";
            return false;
        }
    }
    engine_ = std::make_unique<Engine>(EngineConfig{options_.prefs, options_.seed});
    services::attach(*engine_);
    services::openAnalyticsStore(options_.prefs);
    // The aim's look calls, recorded or played back, turn the view of the scene in play.
    Input::setLookHandler([this](float yaw, float pitchUp) { lookIn(engine_->scenes(), yaw, pitchUp); });
    if ((!options_.replayFolder.empty() || options_.keepLastReplay) && options_.replay.empty()) {
        recorder_ = std::make_unique<ReplayRecorder>(options_.replayFolder);
        recorder_->attach(*engine_);
    }
    if (!options_.commitTrace.empty()) engine_->prefs().setCommitTrace(options_.commitTrace);
    return true;
}

void Runner::queueInput(std::function<void()> fn, size_t delayFrames) {
    while (inputQueue_.size() <= delayFrames) inputQueue_.emplace_back();
    inputQueue_[delayFrames].push_back(std::move(fn));
}

bool Runner::gameQuit() { return Application::quitRequested(); }

bool Runner::frames(long n) {
    for (long i = 0; i < n; ++i) {
        if (gameQuit() || exceededTime()) return false;
        engine_->inputHook = [this] {
            if (!inputQueue_.empty()) {
                auto now = std::move(inputQueue_.front());
                inputQueue_.pop_front();
                for (auto& fn : now) fn();
            }
            if (frontEnd_.input) frontEnd_.input();
        };
        engine_->renderHook = frontEnd_.render;
        engine_->frame(kFrameSeconds);
        ++totalFrames_;
    }
    return true;
}

bool Runner::exceededTime() const {
    return options_.maxSeconds > 0 && static_cast<double>(totalFrames_) * kFrameSeconds > options_.maxSeconds;
}

bool Runner::shoot(const std::string& what) {
    // A handle: the frames below may load another scene, which frees the fire area.
    Ref<GameObject> area(engine_->scenes().active().find("FireArea"));
    if (!area || !area->getComponent<RectTransform>() || !playercontroller::instance) {
        // A scene without the fire input: the gun in hand fires at once.
        if (!aimAt(engine_->scenes(), what).ok) return false;
        if (weaponselector::instance)
            if (Gun* g = weaponselector::instance->current()) g->Shoot();
        return true;
    }
    // The fire area comes back 0.2 s after a release.
    for (int i = 0; i < 60 && area && !area->activeInHierarchy(); ++i) frames(1);
    if (!area) return false;  // the level has gone
    if (!aimAt(engine_->scenes(), what).ok) return false;
    glm::vec2 finger = area->getComponent<RectTransform>()->screenCenter();
    queueInput([finger] { Input::setPointer(finger, true); });
    frames(1);
    // Hold 0.4 s. The press re-centres the view for 0.2 s; from then on aim again every frame,
    // through the angles a drag would set, and lift on the last one.
    constexpr int kHoldFrames = 24, kRecentreFrames = 13;
    auto reaim = [this, what] { aimAt(engine_->scenes(), what); };
    for (int f = 1; f < kHoldFrames; ++f) {
        if (f >= kRecentreFrames) queueInput(reaim);
        frames(1);
    }
    queueInput([reaim, finger] {
        reaim();
        Input::setPointer(finger, false);
    });
    frames(1);
    return true;
}

bool Runner::fireAt(const std::string& what, glm::vec2 offset) {
    std::optional<glm::vec2> at = screenPointOfNearest(engine_->scenes(), what);
    if (!at) {
        Log::info("fire-at: no " + what + " in play");
        frames(1);  // a tap on nothing is legal in this mode
        return false;
    }
    glm::vec2 p = *at + offset;
    queueInput([p] { Input::setPointer(p, true); });
    queueInput([p] { Input::setPointer(p, false); }, 1);
    frames(2);
    return true;
}

void Runner::restart() {
    endRecording();
    std::unique_ptr<PrefsStore> store = engine_->releasePrefs();
    engine_.reset();
    resetGameStatics();
    inputQueue_.clear();
    engine_ = std::make_unique<Engine>(EngineConfig{options_.prefs, options_.seed}, std::move(store));
    services::attach(*engine_);
    if (recorder_) recorder_->attach(*engine_);
    openStartScene();
}

bool Runner::openStartScene() {
    const std::string& start = options_.start.empty() ? std::string(scenes::Loading) : options_.start;
    const PlayMode* mode = options_.level > 0 ? playModeOfScene(start) : nullptr;
    if (mode) {
        // As the menu would hand the level over, after its first-start settings (else a new
        // store plays at volume 0).
        applyFirstRunSettings();
        engine_->prefs().setInt(mode->levelKey, options_.level);
        engine_->prefs().setInt(keys::OpenSceneNumber, static_cast<int>(mode->mode));
        if (mode->shooting) engine_->prefs().setInt(keys::playerScore, 0);
    }
    return bootGame(*engine_, start);
}

int Runner::fail(const ScriptLine& line, const std::string& why) {
    out_ << "line " << line.number << ": " << line.rest(0) << "\n  failed: " << why << "\n";
    return kExitExpectFailed;
}

int Runner::scriptError(const ScriptLine& line, const std::string& why) {
    out_ << "line " << line.number << ": " << line.rest(0) << "\n  script error: " << why << "\n";
    return kExitScriptError;
}

int Runner::runScript(const std::vector<ScriptLine>& lines) {
    if (!boot()) return kExitScriptError;
    size_t i = 0;
    // Set-up lines before time first moves shape the saved state the first scene starts from.
    for (; i < lines.size(); ++i) {
        const Command* c = findCommand(lines[i].words[0]);
        if (!c || !c->setup) break;
        if (int rc = execute(lines[i]); rc >= 0) return rc;
    }
    if (!openStartScene()) {
        out_ << "cannot start scene \"" << options_.start << "\"\n";
        return kExitScriptError;
    }
    for (; i < lines.size(); ++i) {
        int rc = execute(lines[i]);
        if (rc >= 0) {
            finish();
            return rc;
        }
        if (gameQuit()) {
            // As if the script ended here.
            Log::info("the game quit at line " + std::to_string(lines[i].number));
            break;
        }
        if (exceededTime()) {
            finish();
            return fail(lines[i], "the run went past --max-seconds");
        }
    }
    finish();
    return kExitOk;
}

void Runner::finish() {
    endRecording();
    if (!options_.dump.empty() && engine_) writeStateDocument(*engine_, options_.dump);
    if (engine_) engine_->shutdown();
    // A last try for events still waiting for the table; it says what is lost.
    services::closeAnalyticsStore();
}

int Runner::run() {
    if (!options_.replay.empty()) {
        // On a store in memory seeded from the replay, offline but for its world: nothing is saved.
        options_.prefs = ":memory:";
        options_.services.clear();
        options_.replayFolder.clear();
        options_.commitTrace.clear();
        std::string error;
        auto replay = readReplay(options_.replay, error);
        if (!replay) {
            out_ << "replay refused: " << error << "\n";
            return kExitScriptError;
        }
        int rc = playReplay(*this, *replay, out_);
        if (rc != kExitScriptError) finish();
        return rc;
    }
    if (options_.script.empty()) {
        if (!boot()) return kExitScriptError;
        if (!openStartScene()) return kExitScriptError;
        int rc = options_.walkFrames > 0 ? runWalk(*this, {.seed = options_.seed, .frames = options_.walkFrames}, out_)
                                         : runBot(*this, out_);
        finish();
        return rc;
    }
    std::string error;
    auto source = readScript(options_.script, error);
    if (!source) {
        out_ << "script: " << error << "\n";
        return kExitScriptError;
    }
    return runScript(parseScript(*source));
}

}  // namespace rs
