// What `expect` and `until` test: the saved game, analytics events, the log, the scene, the time
// speed and the UI, one row each like the commands. A condition that is spelt wrong is a script
// error, not a failed expectation. docs/headless.md describes the same table.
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

// The condition's words: words[from] is its name, arg(1) the first word after it.
struct Runner::ConditionArgs {
    // Holds a reference to the script line, so it must not outlive the test it is passed to. With
    // "expect pref cash 500" and from = 1, kind() is "pref", arg(1) is "cash" and rest(2) begins
    // at "500".
    const ScriptLine& line;
    size_t from;
    const std::string& kind() const { return line.words[from]; }
    // A word that is not there reads as empty text, so tests can ask for optional words without a
    // size check.
    std::string arg(size_t i) const { return line.words.size() > from + i ? line.words[from + i] : ""; }
    std::string rest(size_t i) const { return line.rest(from + i); }
};

namespace {
// Covers the two outcomes of a well-formed condition; Malformed is returned explicitly where the
// wording is at fault.
Runner::Verdict verdict(bool ok) { return ok ? Runner::Verdict::Holds : Runner::Verdict::Fails; }
}  // namespace

// A row gives the name, the least and most words after it, and the test. Opposites such as event
// and no-event share a test, which reads kind() to tell them apart. The minimum should cover the
// words without which a test makes no sense, as arg() does not complain about missing ones.
const std::vector<Runner::Condition>& Runner::conditions() {
    static const std::vector<Condition> table = {
        {"pref", 1, kText, &Runner::condPref},
        {"event", 1, 1, &Runner::condEvent},
        {"no-event", 1, 1, &Runner::condEvent},
        {"events", 1, kText, &Runner::condEvents},
        {"log", 1, kText, &Runner::condLog},
        {"active", 1, 1, &Runner::condActive},
        {"inactive", 1, 1, &Runner::condActive},
        {"text", 1, kText, &Runner::condText},
        {"scene", 1, 1, &Runner::condScene},
        {"timescale", 1, 1, &Runner::condTimescale},
        {"interactable", 1, 1, &Runner::condInteractable},
        {"not-interactable", 1, 1, &Runner::condInteractable},
        {"focus", 1, 1, &Runner::condFocus},
        {"field", 2, kText, &Runner::condFieldOrWorld},
        {"world", 2, kText, &Runner::condFieldOrWorld},
    };
    return table;
}

const Runner::Condition* Runner::findCondition(const std::string& name) {
    for (const auto& c : conditions())
        if (name == c.name) return &c;
    return nullptr;
}

// Checks the shape of the condition that starts at words[from] and then runs its test. Nothing
// here advances the game, so until can call it once per frame. When the verdict is Fails or
// Malformed, why holds the reason that the caller prints.
Runner::Verdict Runner::condition(const ScriptLine& line, size_t from, std::string& why) {
    const auto& w = line.words;
    if (w.size() <= from) {
        why = "no condition";
        return Verdict::Malformed;
    }
    const std::string& kind = w[from];
    const Condition* shape = findCondition(kind);
    if (!shape) {
        why = "unknown condition " + kind;
        return Verdict::Malformed;
    }
    // Neither the words before the condition nor its own name count. "expect active Panel" has 3
    // words and from = 1, which leaves 1 argument.
    size_t args = w.size() - from - 1;
    if (args < shape->minArgs || (shape->maxArgs != kText && args > shape->maxArgs)) {
        why = std::string(args < shape->minArgs ? "too few" : "too many") + " words for the condition " + kind;
        return Verdict::Malformed;
    }
    return (this->*shape->test)(ConditionArgs{line, from}, why);
}

// How the values are compared depends on the stored type, not on how the expected value is
// written. A key that was never saved fails whatever is expected, even 0 or empty text.
Runner::Verdict Runner::condPref(const ConditionArgs& c, std::string& why) {
    std::string key = c.arg(1), want = c.rest(2);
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
                // Compared as text, so "007" or "+7" does not match a stored 7.
                ok = have == want;
                break;
            case PrefValue::Type::Float: {
                std::ostringstream ss;
                ss << v.f;
                have = ss.str();
                // Floats get a tolerance, because a decimal such as 0.1 has no exact float form.
                // Expected text that is not a number just fails.
                ok = script::number(want, num) && std::fabs(num - v.f) < 1e-4;
                break;
            }
            case PrefValue::Type::String:
                // The quotes are for the message alone; the comparison uses the bare string.
                have = "\"" + v.s + "\"";
                ok = v.s == want;
                break;
        }
    }
    why = "pref " + key + " is " + have + ", expected " + want;
    return verdict(ok);
}

// event, no-event
Runner::Verdict Runner::condEvent(const ConditionArgs& c, std::string& why) {
    const auto& events = sentAnalyticsEvents();
    // Looks through the events recorded so far, wherever they stand and however often they occur.
    // For no-event this means that it can hold now and fail later in the same run.
    bool seen = std::find(events.begin(), events.end(), c.arg(1)) != events.end();
    bool wanted = c.kind() == "event";
    why = wanted ? "event " + c.arg(1) + " was not sent" : "event " + c.arg(1) + " was sent";
    return verdict(wanted ? seen : !seen);
}

// The names must occur in the given order, but other events may lie between them. If A B C B was
// sent, "events A C B" holds, while "events B A" fails because no A follows the first B.
Runner::Verdict Runner::condEvents(const ConditionArgs& c, std::string& why) {
    const auto& events = sentAnalyticsEvents();
    const auto& w = c.line.words;
    size_t at = 0;
    for (size_t i = c.from + 1; i < w.size(); ++i) {
        auto it = std::find(events.begin() + static_cast<long>(at), events.end(), w[i]);
        if (it == events.end()) {
            why = "event " + w[i] + " missing or out of order";
            return Verdict::Fails;
        }
        // The search goes on after the match, so one sent event cannot serve two words: "events A
        // A" needs A to have been sent twice.
        at = static_cast<size_t>(it - events.begin()) + 1;
    }
    return Verdict::Holds;
}

// field, world
Runner::Verdict Runner::condFieldOrWorld(const ConditionArgs& c, std::string& why) {
    // VALUE is JSON; a bare word is a string.
    std::string text = c.rest(2);
    // Parsing without exceptions gives a discarded value for text that is not JSON, and the text
    // itself is then used as a string. So 5 is a number, "5" in quotes is a string and Idle is the
    // string Idle.
    nlohmann::json want = nlohmann::json::parse(text, nullptr, false);
    if (want.is_discarded()) want = text;
    nlohmann::json have;
    if (c.kind() == "world") {
        // A name without a record reads as null, so expecting null tests that it is absent.
        have = services::worldRecord().value(c.arg(1), nlohmann::json());
    } else {
        std::string q = c.arg(1);
        size_t dot = q.find('.');
        nlohmann::json fields = ClassDB::fieldsJson(engine_->scenes(), q.substr(0, dot));
        // The text after the first dot is the field name. A missing dot or an unknown field gives
        // null, which fails unless null is expected.
        have = dot == std::string::npos ? nlohmann::json() : fields.value(q.substr(dot + 1), nlohmann::json());
    }
    constexpr auto lenient = nlohmann::json::error_handler_t::replace;  // a field's bytes need not be UTF-8
    why = c.arg(1) + " is " + have.dump(-1, ' ', false, lenient) + ", expected " + want.dump(-1, ' ', false, lenient);
    // The JSON values are compared, so 1 equals 1.0 but not the string "1". There is no tolerance
    // here, unlike in pref.
    return verdict(have == want);
}

Runner::Verdict Runner::condLog(const ConditionArgs& c, std::string& why) {
    why = "no log line contains \"" + c.rest(1) + "\"";
    return verdict(Log::contains(c.rest(1)));
}

Runner::Verdict Runner::condScene(const ConditionArgs& c, std::string& why) {
    const std::string& name = engine_->scenes().active().name();
    why = "scene is " + name;
    return verdict(name == c.arg(1));
}

Runner::Verdict Runner::condTimescale(const ConditionArgs& c, std::string& why) {
    double v = 0;
    if (!script::number(c.arg(1), v)) {
        // A word that is not a number can never hold, so it is reported as a mistake in the script
        // and does not keep until waiting.
        why = "timescale expects a number";
        return Verdict::Malformed;
    }
    why = "time scale is " + std::to_string(Time::timeScale());
    // The tolerance absorbs the rounding between the script's double and the engine's value.
    return verdict(std::fabs(v - Time::timeScale()) < 1e-4);
}

// active, inactive
Runner::Verdict Runner::condActive(const ConditionArgs& c, std::string& why) {
    GameObject* obj = engine_->scenes().find(c.arg(1));
    // A missing object fails for both names: inactive means that the object is there but hidden,
    // either itself or through a parent.
    if (!obj) {
        why = "no object " + c.arg(1);
        return Verdict::Fails;
    }
    why = c.arg(1) + (obj->activeInHierarchy() ? " is active" : " is inactive");
    // The two flags are compared, so one line serves active and inactive.
    return verdict(obj->activeInHierarchy() == (c.kind() == "active"));
}

Runner::Verdict Runner::condText(const ConditionArgs& c, std::string& why) {
    std::string want = c.rest(2);
    GameObject* obj = engine_->scenes().find(c.arg(1));
    Text* t = obj ? obj->getComponent<Text>() : nullptr;
    // A missing object and an object without a Text end here with the same message. The text must
    // otherwise match in full, including case.
    if (!t) {
        why = "no text " + c.arg(1);
        return Verdict::Fails;
    }
    why = "text of " + c.arg(1) + " is \"" + t->text + "\"";
    return verdict(t->text == want);
}

// interactable, not-interactable
Runner::Verdict Runner::condInteractable(const ConditionArgs& c, std::string& why) {
    GameObject* obj = engine_->scenes().find(c.arg(1));
    Button* b = obj ? obj->getComponent<Button>() : nullptr;
    if (!b) {
        why = "no button " + c.arg(1);
        return Verdict::Fails;
    }
    // A button counts only when it is enabled and also visible, so an enabled button on a hidden
    // panel is not interactable. Without a button both forms of the condition fail.
    bool on = b->interactable && obj->activeInHierarchy();
    why = c.arg(1) + (on ? " is interactable" : " is not interactable");
    return verdict(on == (c.kind() == "interactable"));
}

// focus OBJECT: the ring shows on the object of that path, or whose path ends with it.
Runner::Verdict Runner::condFocus(const ConditionArgs& c, std::string& why) {
    const GameObject* f = engine_->focus().shownFocus();
    std::string path = f ? f->path() : "";
    const std::string& want = c.arg(1);
    why = f ? "the focus is on " + path : "no focus shows";
    // The slash makes the match start at a whole path part: "Play" matches "Menu/Play" but not
    // "Menu/AutoPlay". When no focus shows, the condition fails whatever is asked for.
    bool on = f && (path == want || (path.size() > want.size() && path.ends_with("/" + want)));
    return verdict(on);
}

}  // namespace rs
