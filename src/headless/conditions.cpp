// What `expect` and `until` test: the saved game, analytics events, the log, the scene, the time
// speed and the UI. A condition that is spelt wrong is a script error, not a failed expectation.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "headless/runner.h"
#include "headless/script_values.h"
#include "ads/analytics_record.h"
#include "ads/services.h"
#include "engine/bindings.h"

namespace rs {

namespace {
struct ConditionShape {
    const char* name;
    size_t minArgs, maxArgs;  // Runner::kText: a text to the end of the line
};
constexpr ConditionShape kConditions[] = {
    {"pref", 1, Runner::kText},
    {"event", 1, 1},
    {"no-event", 1, 1},
    {"events", 1, Runner::kText},
    {"log", 1, Runner::kText},
    {"active", 1, 1},
    {"inactive", 1, 1},
    {"text", 1, Runner::kText},
    {"scene", 1, 1},
    {"timescale", 1, 1},
    {"interactable", 1, 1},
    {"not-interactable", 1, 1},
    {"field", 2, Runner::kText},
    {"world", 2, Runner::kText},
};
}  // namespace

Runner::Verdict Runner::condition(const ScriptLine& line, size_t from, std::string& why) {
    const auto& w = line.words;
    if (w.size() <= from) {
        why = "no condition";
        return Verdict::Malformed;
    }
    const std::string& kind = w[from];
    const ConditionShape* shape = nullptr;
    for (const auto& c : kConditions)
        if (kind == c.name) shape = &c;
    if (!shape) {
        why = "unknown condition " + kind;
        return Verdict::Malformed;
    }
    size_t args = w.size() - from - 1;
    if (args < shape->minArgs || (shape->maxArgs != kText && args > shape->maxArgs)) {
        why = std::string(args < shape->minArgs ? "too few" : "too many") + " words for the condition " + kind;
        return Verdict::Malformed;
    }
    auto verdict = [](bool ok) { return ok ? Verdict::Holds : Verdict::Fails; };
    auto arg = [&](size_t i) -> std::string { return w.size() > from + i ? w[from + i] : ""; };
    SceneManager& sm = engine_->scenes();
    const auto& events = sentAnalyticsEvents();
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
                    ok = script::number(want, num) && std::fabs(num - v.f) < 1e-4;
                    break;
                }
                case PrefValue::Type::String:
                    have = "\"" + v.s + "\"";
                    ok = v.s == want;
                    break;
            }
        }
        why = "pref " + key + " is " + have + ", expected " + want;
        return verdict(ok);
    }
    if (kind == "event" || kind == "no-event") {
        bool seen = std::find(events.begin(), events.end(), arg(1)) != events.end();
        why = kind == "event" ? "event " + arg(1) + " was not sent" : "event " + arg(1) + " was sent";
        return verdict(kind == "event" ? seen : !seen);
    }
    if (kind == "events") {
        size_t at = 0;
        for (size_t i = from + 1; i < w.size(); ++i) {
            auto it = std::find(events.begin() + static_cast<long>(at), events.end(), w[i]);
            if (it == events.end()) {
                why = "event " + w[i] + " missing or out of order";
                return Verdict::Fails;
            }
            at = static_cast<size_t>(it - events.begin()) + 1;
        }
        return Verdict::Holds;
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
        constexpr auto lenient = nlohmann::json::error_handler_t::replace;  // a field's bytes need not be UTF-8
        why = arg(1) + " is " + have.dump(-1, ' ', false, lenient) + ", expected " + want.dump(-1, ' ', false, lenient);
        return verdict(have == want);
    }
    if (kind == "log") {
        why = "no log line contains \"" + line.rest(from + 1) + "\"";
        return verdict(Log::contains(line.rest(from + 1)));
    }
    if (kind == "scene") {
        why = "scene is " + sm.active().name();
        return verdict(sm.active().name() == arg(1));
    }
    if (kind == "timescale") {
        double v = 0;
        if (!script::number(arg(1), v)) {
            why = "timescale expects a number";
            return Verdict::Malformed;
        }
        why = "time scale is " + std::to_string(Time::timeScale());
        return verdict(std::fabs(v - Time::timeScale()) < 1e-4);
    }
    GameObject* obj = sm.find(arg(1));
    if (kind == "active" || kind == "inactive") {
        if (!obj) {
            why = "no object " + arg(1);
            return Verdict::Fails;
        }
        why = arg(1) + (obj->activeInHierarchy() ? " is active" : " is inactive");
        return verdict(obj->activeInHierarchy() == (kind == "active"));
    }
    if (kind == "text") {
        std::string want = line.rest(from + 2);
        Text* t = obj ? obj->getComponent<Text>() : nullptr;
        if (!t) {
            why = "no text " + arg(1);
            return Verdict::Fails;
        }
        why = "text of " + arg(1) + " is \"" + t->text + "\"";
        return verdict(t->text == want);
    }
    // interactable, not-interactable
    Button* b = obj ? obj->getComponent<Button>() : nullptr;
    if (!b) {
        why = "no button " + arg(1);
        return Verdict::Fails;
    }
    bool on = b->interactable && obj->activeInHierarchy();
    why = arg(1) + (on ? " is interactable" : " is not interactable");
    return verdict(on == (kind == "interactable"));
}

}  // namespace rs
