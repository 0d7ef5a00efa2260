#include "headless/runner.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "core/first_run.h"
#include "core/keys.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/wall_clock.h"
#include "ads/services.h"
#include "headless/aim.h"
#include "engine/bindings.h"
#include "headless/state_dump.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "player/playercontroller.h"
#include "scenes/boot.h"

namespace rs {

namespace {
bool toNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool toInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Commands that only set up state: before the first command that advances time
// they apply before the first scene is built.
bool isSetupCommand(const std::string& c) { return c == "prefs" || c == "clock" || c == "service" || c == "net"; }

long framesFor(double seconds) { return std::lround(seconds * 60.0); }
}  // namespace

Runner::Runner(RunnerOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

Runner::~Runner() {
    if (engine_) engine_->shutdown();
}

bool Runner::boot() {
    resetGameStatics();
    services::resetEvents();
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
    return true;
}

void Runner::queueInput(std::function<void()> fn, size_t delayFrames) {
    while (inputQueue_.size() <= delayFrames) inputQueue_.emplace_back();
    inputQueue_[delayFrames].push_back(std::move(fn));
}

void Runner::frames(long n) {
    for (long i = 0; i < n; ++i) {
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
}

bool Runner::exceededTime() const {
    return options_.maxSeconds > 0 && static_cast<double>(totalFrames_) * kFrameSeconds > options_.maxSeconds;
}

bool Runner::shoot(const std::string& what) {
    GameObject* area = engine_->scenes().active().find("FireArea");
    auto* rect = area ? area->getComponent<RectTransform>() : nullptr;
    if (!rect || !playercontroller::instance) {
        // A scene without the fire input: the gun in hand fires at once.
        if (!aimAt(engine_->scenes(), what).ok) return false;
        if (weaponselector::instance)
            if (Gun* g = weaponselector::instance->current()) g->Shoot();
        return true;
    }
    // The fire area comes back 0.2 s after a release.
    for (int i = 0; i < 60 && !area->activeInHierarchy(); ++i) frames(1);
    if (!aimAt(engine_->scenes(), what).ok) return false;
    glm::vec2 finger = rect->screenCenter();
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

void Runner::restart() {
    std::unique_ptr<PrefsStore> store = engine_->releasePrefs();
    engine_.reset();
    resetGameStatics();
    inputQueue_.clear();
    engine_ = std::make_unique<Engine>(EngineConfig{options_.prefs, options_.seed}, std::move(store));
    services::attach(*engine_);
    openStartScene();
}

bool Runner::openStartScene() {
    const std::string& start = options_.start.empty() ? std::string(scenes::MainMenu) : options_.start;
    if (options_.level > 0 && (start == scenes::IndoorShooting || start == scenes::OutdoorShooting)) {
        // As the menu would hand the level over, after its first-start settings (else a new
        // store plays at volume 0).
        applyFirstRunSettings();
        bool range = start == scenes::IndoorShooting;
        engine_->prefs().setInt(range ? keys::Level1 : keys::Level2, options_.level);
        engine_->prefs().setInt(keys::OpenSceneNumber, range ? 1 : 2);
        engine_->prefs().setInt(keys::playerScore, 0);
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

bool Runner::condition(const ScriptLine& line, size_t from, std::string& why) {
    const auto& w = line.words;
    if (w.size() <= from) {
        why = "no condition";
        return false;
    }
    const std::string& kind = w[from];
    auto arg = [&](size_t i) -> std::string { return w.size() > from + i ? w[from + i] : ""; };
    SceneManager& sm = engine_->scenes();
    const auto& events = services::events();
    if (kind == "pref") {
        std::string key = arg(1), want = line.rest(from + 2);
        auto& all = engine_->prefs().all();
        auto it = all.find(key);
        std::string have = "(absent)";
        bool ok = false;
        if (it != all.end()) {
            const PrefValue& v = it->second;
            double num = 0;
            switch (v.type) {
                case PrefValue::Type::Int:
                    have = std::to_string(v.i);
                    ok = have == want;
                    break;
                case PrefValue::Type::Float: {
                    std::ostringstream ss;
                    ss << v.f;
                    have = ss.str();
                    ok = toNumber(want, num) && std::fabs(num - v.f) < 1e-4;
                    break;
                }
                case PrefValue::Type::String:
                    have = "\"" + v.s + "\"";
                    ok = v.s == want;
                    break;
            }
        }
        why = "pref " + key + " is " + have + ", expected " + want;
        return ok;
    }
    if (kind == "event" || kind == "no-event") {
        bool seen = std::find(events.begin(), events.end(), arg(1)) != events.end();
        why = kind == "event" ? "event " + arg(1) + " was not sent" : "event " + arg(1) + " was sent";
        return kind == "event" ? seen : !seen;
    }
    if (kind == "events") {
        size_t at = 0;
        for (size_t i = from + 1; i < w.size(); ++i) {
            auto it = std::find(events.begin() + static_cast<long>(at), events.end(), w[i]);
            if (it == events.end()) {
                why = "event " + w[i] + " missing or out of order";
                return false;
            }
            at = static_cast<size_t>(it - events.begin()) + 1;
        }
        return true;
    }
    if (kind == "log") {
        why = "no log line contains \"" + line.rest(from + 1) + "\"";
        return Log::contains(line.rest(from + 1));
    }
    if (kind == "scene") {
        why = "scene is " + sm.active().name();
        return sm.active().name() == arg(1);
    }
    if (kind == "timescale") {
        double v = 0;
        why = "time scale is " + std::to_string(Time::timeScale());
        return toNumber(arg(1), v) && std::fabs(v - Time::timeScale()) < 1e-4;
    }
    if (kind == "field" || kind == "world") {
        // VALUE is JSON; a bare word is a string.
        std::string text = line.rest(from + 2);
        nlohmann::json want = nlohmann::json::parse(text, nullptr, false);
        if (want.is_discarded()) want = text;
        nlohmann::json have;
        if (kind == "world") {
            have = services::worldRecord().value(arg(1), nlohmann::json());
        } else {
            std::string q = arg(1);
            size_t dot = q.find('.');
            nlohmann::json fields = ClassDB::fieldsJson(sm, q.substr(0, dot));
            have = dot == std::string::npos ? nlohmann::json() : fields.value(q.substr(dot + 1), nlohmann::json());
        }
        why = arg(1) + " is " + have.dump() + ", expected " + want.dump();
        return have == want;
    }
    GameObject* obj = sm.find(arg(1));
    if (kind == "active" || kind == "inactive") {
        if (!obj) {
            why = "no object " + arg(1);
            return false;
        }
        why = arg(1) + (obj->activeInHierarchy() ? " is active" : " is inactive");
        return obj->activeInHierarchy() == (kind == "active");
    }
    if (kind == "text") {
        std::string want = line.rest(from + 2);
        Text* t = obj ? obj->getComponent<Text>() : nullptr;
        if (!t) {
            why = "no text " + arg(1);
            return false;
        }
        why = "text of " + arg(1) + " is \"" + t->text + "\"";
        return t->text == want;
    }
    if (kind == "interactable" || kind == "not-interactable") {
        Button* b = obj ? obj->getComponent<Button>() : nullptr;
        if (!b) {
            why = "no button " + arg(1);
            return false;
        }
        bool on = b->interactable && obj->activeInHierarchy();
        why = arg(1) + (on ? " is interactable" : " is not interactable");
        return on == (kind == "interactable");
    }
    why = "unknown condition " + kind;
    return false;
}

int Runner::execute(const ScriptLine& line, bool& advanced) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto need = [&](size_t n) { return w.size() >= n + 1; };
    SceneManager& sm = engine_->scenes();
    advanced = false;

    if (cmd == "wait" || cmd == "frames") {
        double v = 0;
        if (!need(1) || !toNumber(w[1], v) || v < 0) return scriptError(line, "expects a number");
        frames(cmd == "wait" ? framesFor(v) : static_cast<long>(v));
        advanced = true;
        return -1;
    }
    if (cmd == "until") {
        double timeout = 30;
        ScriptLine cond = line;
        if (w.size() >= 4 && w[w.size() - 2] == "timeout") {
            if (!toNumber(w.back(), timeout)) return scriptError(line, "timeout expects seconds");
            cond.words.resize(w.size() - 2);
            size_t cut = cond.text.rfind("timeout");
            cond.text = cond.text.substr(0, cut);
        }
        std::string why;
        long limit = framesFor(timeout);
        advanced = true;
        for (long i = 0; i <= limit; ++i) {
            if (condition(cond, 1, why)) return -1;
            if (i < limit) frames(1);
        }
        return fail(line, "not within " + std::to_string(timeout) + " s: " + why);
    }
    if (cmd == "expect") {
        std::string why;
        return condition(line, 1, why) ? -1 : fail(line, why);
    }
    if (cmd == "click" || cmd == "press" || cmd == "release") {
        if (!need(1)) return scriptError(line, "expects an object");
        GameObject* obj = sm.find(w[1]);
        Button* b = obj ? obj->getComponent<Button>() : nullptr;
        if (!obj) return fail(line, "no object " + w[1]);
        if (!b) return scriptError(line, w[1] + " is not a button (presses on other elements come with the fire input)");
        if (!obj->activeInHierarchy()) return fail(line, w[1] + " is hidden");
        if (!b->interactable) return fail(line, w[1] + " is not interactable");
        Ref<Button> ref(b);
        queueInput([ref, cmd] {
            if (!ref) return;
            if (cmd == "click") {
                ref->pointerDown();
                ref->pointerUp();
                ref->click();
            } else if (cmd == "press") {
                ref->pointerDown();
            } else {
                ref->pointerUp();
            }
        });
        frames(1);
        advanced = true;
        return -1;
    }
    if (cmd == "call" || cmd == "set") {
        if (!need(1)) return scriptError(line, "expects Class." + std::string(cmd == "call" ? "Operation" : "field"));
        std::optional<std::string> result;
        BindResult r = BindResult::Ok;
        if (cmd == "call") {
            r = ClassDB::call(sm, w[1], BindArgs(w.begin() + 2, w.end()), result);
        } else {
            if (w.size() != 3) return scriptError(line, "expects Class.field VALUE");
            r = ClassDB::set(sm, w[1], w[2]);
        }
        switch (r) {
            case BindResult::Ok:
                if (result) Log::info(w[1] + " -> " + *result);
                return -1;
            case BindResult::NoSuchClass: return scriptError(line, "no class " + w[1].substr(0, w[1].find('.')));
            case BindResult::NoSuchMember: return scriptError(line, "no " + std::string(cmd == "call" ? "operation " : "field ") + w[1]);
            case BindResult::NoInstance: return scriptError(line, "no live instance for " + w[1]);
            case BindResult::MoreThanOne: return scriptError(line, "more than one live instance for " + w[1]);
            case BindResult::BadArguments: return scriptError(line, "wrong arguments for " + w[1]);
        }
        return -1;
    }
    if (cmd == "touch") {
        double x = 0, y = 0;
        if (!need(2) || !toNumber(w[1], x) || !toNumber(w[2], y)) return scriptError(line, "expects X Y");
        glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
        queueInput([p] { Input::setPointer(p, true); });
        queueInput([p] { Input::setPointer(p, false); }, 1);
        frames(2);
        advanced = true;
        return -1;
    }
    if (cmd == "axis") {
        double v = 0;
        if (!need(2) || !toNumber(w[2], v)) return scriptError(line, "expects NAME VALUE");
        std::string name = w[1];
        queueInput([name, v] { Input::setAxis(name, static_cast<float>(v)); });
        return -1;
    }
    if (cmd == "button") {
        if (!need(2) || (w[2] != "down" && w[2] != "up")) return scriptError(line, "expects NAME down|up");
        std::string name = w[1];
        bool held = w[2] == "down";
        queueInput([name, held] { Input::setButton(name, held); });
        return -1;
    }
    if (cmd == "key") {
        if (!need(1)) return scriptError(line, "expects a key name");
        std::string key = w[1];
        queueInput([key] { Input::pressKey(key); });
        frames(1);
        advanced = true;
        return -1;
    }
    if (cmd == "aim") {
        if (!need(1)) return scriptError(line, "expects a tag or an object");
        return aimAt(sm, w[1]).ok ? -1 : fail(line, "nothing to aim at: " + w[1]);
    }
    if (cmd == "shoot") {
        if (!need(1)) return scriptError(line, "expects a tag or an object");
        return shoot(w[1]) ? -1 : fail(line, "nothing to aim at: " + w[1]);
    }
    if (cmd == "fire-at") return scriptError(line, "fire-at needs the cannon mode, which is not built yet");
    if (cmd == "service") {
        if (!need(2)) return scriptError(line, "expects PATH VALUE");
        std::string error;
        if (!services::setWorld(w[1], line.rest(2), error)) return scriptError(line, error);
        return -1;
    }
    if (cmd == "net") {
        if (!need(1) || (w[1] != "on" && w[1] != "off")) return scriptError(line, "expects on|off");
        services::setNet(w[1] == "on");
        return -1;
    }
    if (cmd == "app") {
        if (!need(1) || (w[1] != "background" && w[1] != "foreground"))
            return scriptError(line, "expects background|foreground");
        Application::setBackground(w[1] == "background");
        return -1;
    }
    if (cmd == "prefs") {
        if (!need(3)) return scriptError(line, "expects KEY int|float|string VALUE");
        const std::string& key = w[1];
        PrefsStore& store = engine_->prefs();
        if (w[2] == "int") {
            int v = 0;
            if (!toInt(w[3], v)) return scriptError(line, "not a whole number: " + w[3]);
            store.setInt(key, v);
        } else if (w[2] == "float") {
            double v = 0;
            if (!toNumber(w[3], v)) return scriptError(line, "not a number: " + w[3]);
            store.setFloat(key, static_cast<float>(v));
        } else if (w[2] == "string") {
            store.setString(key, line.rest(3));
        } else {
            return scriptError(line, "type must be int, float or string");
        }
        return -1;
    }
    if (cmd == "clock") {
        std::tm tm{};
        std::istringstream in(need(1) ? w[1] : "");
        in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
        if (!need(1) || in.fail()) return scriptError(line, "expects YYYY-MM-DDTHH:MM:SS");
        WallClock::set(tm);
        return -1;
    }
    if (cmd == "restart") {
        restart();
        return -1;
    }
    if (cmd == "dump") {
        if (!need(1)) return scriptError(line, "expects a file");
        writeStateDocument(*engine_, w[1]);
        return -1;
    }
    return scriptError(line, "unknown command " + cmd);
}

int Runner::runScript(const std::vector<ScriptLine>& lines) {
    if (!boot()) return kExitScriptError;
    size_t i = 0;
    // Set-up lines before time first moves shape the saved state the first scene starts from.
    for (; i < lines.size() && isSetupCommand(lines[i].words[0]); ++i) {
        bool advanced = false;
        if (int rc = execute(lines[i], advanced); rc >= 0) return rc;
    }
    if (!openStartScene()) {
        out_ << "cannot start scene \"" << options_.start << "\"\n";
        return kExitScriptError;
    }
    for (; i < lines.size(); ++i) {
        bool advanced = false;
        int rc = execute(lines[i], advanced);
        if (rc >= 0) {
            finish();
            return rc;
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
    if (!options_.dump.empty() && engine_) writeStateDocument(*engine_, options_.dump);
    if (engine_) engine_->shutdown();
    services::flushAnalytics();
}

int Runner::run() {
    if (options_.script.empty()) {
        if (!boot()) return kExitScriptError;
        if (!openStartScene()) return kExitScriptError;
        int rc = runBot(*this, out_);
        finish();
        return rc;
    }
    auto source = readFile(options_.script);
    if (!source) {
        out_ << "cannot read script " << options_.script << "\n";
        return kExitScriptError;
    }
    return runScript(parseScript(*source));
}

}  // namespace rs
