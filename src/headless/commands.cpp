// The script language's commands, one row each: name, usage, how many words may follow, whether it
// only sets up state, and its handler. docs/headless.md describes the same table.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "ads/services.h"
#include "engine/application.h"
#include "engine/bindings.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/wall_clock.h"
#include "headless/aim.h"
#include "headless/runner.h"
#include "headless/script_values.h"
#include "headless/state_dump.h"

namespace rs {

// The handlers index their words without checking, so the minimum count in a row must cover the
// words its handler reads. kText as the maximum means there is no upper limit. Rows that share a
// handler are told apart there by words[0].
const std::vector<Runner::Command>& Runner::commands() {
    static const std::vector<Command> table = {
        {"wait", "wait SECONDS", 1, 1, false, &Runner::cmdAdvance},
        {"frames", "frames N", 1, 1, false, &Runner::cmdAdvance},
        {"until", "until CONDITION [timeout SECONDS]", 1, kText, false, &Runner::cmdUntil},
        {"expect", "expect CONDITION", 1, kText, false, &Runner::cmdExpect},
        {"click", "click OBJECT", 1, 1, false, &Runner::cmdPointer},
        {"press", "press OBJECT", 1, 1, false, &Runner::cmdPointer},
        {"release", "release OBJECT", 1, 1, false, &Runner::cmdPointer},
        {"call", "call Class.Operation [ARG...]", 1, kText, false, &Runner::cmdCallOrSet},
        {"set", "set Class.field VALUE", 2, 2, false, &Runner::cmdCallOrSet},
        {"touch", "touch X Y", 2, 2, false, &Runner::cmdTouch},
        {"tap", "tap OBJECT [SECONDS]", 1, 2, false, &Runner::cmdTap},
        {"axis", "axis NAME VALUE", 2, 2, false, &Runner::cmdAxis},
        {"button", "button NAME down|up", 2, 2, false, &Runner::cmdButton},
        {"key", "key NAME", 1, 1, false, &Runner::cmdKey},
        {"pad", "pad BUTTON", 1, 1, false, &Runner::cmdPad},
        {"stick", "stick LEFT|RIGHT X Y", 3, 3, false, &Runner::cmdStick},
        {"trigger", "trigger VALUE", 1, 1, false, &Runner::cmdTrigger},
        {"aim", "aim TAG|OBJECT", 1, 1, false, &Runner::cmdAim},
        {"shoot", "shoot TAG|OBJECT", 1, 1, false, &Runner::cmdShoot},
        {"fire-at", "fire-at TAG|OBJECT", 1, 1, false, &Runner::cmdFireAt},
        {"net", "net on|off", 1, 1, true, &Runner::cmdNet},
        {"app", "app background|foreground", 1, 1, false, &Runner::cmdApp},
        {"service", "service PATH VALUE", 2, kText, true, &Runner::cmdService},
        {"prefs", "prefs KEY int|float|string VALUE", 3, kText, true, &Runner::cmdPrefs},
        {"clock", "clock YYYY-MM-DDTHH:MM:SS", 1, 1, true, &Runner::cmdClock},
        {"restart", "restart", 0, 0, false, &Runner::cmdRestart},
        {"dump", "dump FILE", 1, 1, false, &Runner::cmdDump},
    };
    return table;
}

// The pointer leads into the static table, so it stays valid for the whole run.
const Runner::Command* Runner::findCommand(const std::string& name) {
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

// The word counts are checked here, before the handler runs. Handlers return -1 on success and
// otherwise the result of scriptError or fail. The line must hold at least one word, the command
// name, which is not counted as an argument.
int Runner::execute(const ScriptLine& line) {
    const Command* c = findCommand(line.words[0]);
    if (!c) return scriptError(line, "unknown command " + line.words[0]);
    size_t args = line.words.size() - 1;
    if (args < c->minArgs) return scriptError(line, std::string("expects: ") + c->usage);
    if (c->maxArgs != kText && args > c->maxArgs)
        return scriptError(line, "words left over after: " + std::string(c->usage));
    return (this->*(c->run))(line);
}

int Runner::cmdAdvance(const ScriptLine& line) {
    long n = 0;
    const std::string& w = line.words[1];
    if (line.words[0] == "wait") {
        double seconds = 0;
        if (!script::seconds(w, seconds))
            return scriptError(line, "seconds must be a number from 0 to " + std::to_string(script::kMaxSeconds));
        // Seconds become a frame count, so both commands advance the game in the same unit.
        n = script::framesFor(seconds);
    } else if (!script::frameCount(w, n)) {
        return scriptError(line, "frames must be a whole number from 0 to " + std::to_string(script::kMaxFrames));
    }
    frames(n);
    return -1;
}

// Tests the condition, advances one frame and repeats until it holds or the timeout, 30 seconds
// unless given, has passed. A malformed condition ends the wait at once, as more frames could not
// mend it.
int Runner::cmdUntil(const ScriptLine& line) {
    const auto& w = line.words;
    double timeout = 30;
    ScriptLine cond = line;
    // The suffix is recognised by the second last word. In "until active Panel timeout 5" that is
    // word 3 of 5, and the condition keeps the first three words. "until timeout 5" leaves just
    // the command name, which condition() reports as "no condition".
    if (w.size() >= 3 && w[w.size() - 2] == "timeout") {
        if (!script::seconds(w.back(), timeout))
            return scriptError(line, "timeout must be seconds from 0 to " + std::to_string(script::kMaxSeconds));
        cond.words.resize(w.size() - 2);
        // The raw text is cut as well, so it agrees with the shortened words. Searching from the
        // end leaves an earlier "timeout" inside the condition alone.
        cond.text = cond.text.substr(0, cond.text.rfind("timeout"));
    }
    std::string why;
    long limit = script::framesFor(timeout);
    // The upper bound is inclusive because the first test happens before a frame has passed. A
    // limit of 3 gives four tests and three frames, and a timeout of 0 tests once.
    for (long i = 0; i <= limit; ++i) {
        switch (condition(cond, 1, why)) {
            case Verdict::Holds: return -1;
            case Verdict::Malformed: return scriptError(line, why);
            case Verdict::Fails: break;
        }
        if (i < limit && !frames(1)) {
            if (gameQuit()) return -1;  // the run ends as if the script ended here
            return fail(line, "the run went past --max-seconds: " + why);
        }
    }
    // The stream prints 30 where to_string would print 30.000000.
    std::ostringstream t;
    t << timeout;
    return fail(line, "not within " + t.str() + " s: " + why);
}

// Tests once, in the present state, without advancing a frame. Use until when the effect needs
// time.
int Runner::cmdExpect(const ScriptLine& line) {
    std::string why;
    switch (condition(line, 1, why)) {
        case Verdict::Holds: return -1;
        case Verdict::Malformed: return scriptError(line, why);
        case Verdict::Fails: break;
    }
    return fail(line, why);
}

// A button that is missing, hidden or disabled is a failure of the game's state, while an object
// without a Button is a mistake in the script. The checks run before anything is queued, so a
// refused press leaves no input behind.
int Runner::cmdPointer(const ScriptLine& line) {
    const std::string& cmd = line.words[0];
    const std::string& name = line.words[1];
    GameObject* obj = engine_->scenes().find(name);
    Button* b = obj ? obj->getComponent<Button>() : nullptr;
    if (!obj) return fail(line, "no object " + name);
    if (!b) return scriptError(line, name + " is not a button (presses on other elements come with the fire input)");
    if (!obj->activeInHierarchy()) return fail(line, name + " is hidden");
    if (!b->interactable) return fail(line, name + " is not interactable");
    // The action runs later, when the button may already have been destroyed. The Ref lets it
    // notice that, which a raw pointer could not.
    Ref<Button> ref(b);
    queueInput([ref, cmd] {
        if (!ref) return;
        // A click goes down and up within one action, while press leaves the button down until a
        // release command.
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
    // Without this frame the queued action would still be pending when the next command reads the
    // state.
    frames(1);
    return -1;
}

int Runner::cmdCallOrSet(const ScriptLine& line) {
    const auto& w = line.words;
    bool call = w[0] == "call";
    std::optional<std::string> result;
    SceneManager& sm = engine_->scenes();
    // Only the chosen branch is evaluated, so w[2] is read just for set, which its table row holds
    // to exactly two arguments. A call without arguments has two words, and begin() + 2 is then
    // the end, giving an empty list.
    BindResult r =
        call ? ClassDB::call(sm, w[1], BindArgs(w.begin() + 2, w.end()), result) : ClassDB::set(sm, w[1], w[2]);
    std::string what = std::string(call ? "operation " : "field ") + w[1];
    switch (r) {
        case BindResult::Ok:
            // An operation may return a value, and logging it makes it visible to the log
            // condition.
            if (result) Log::info(w[1] + " -> " + *result);
            return -1;
        // The class is the part before the dot. Without a dot, find gives npos and the whole word
        // is shown.
        case BindResult::NoSuchClass: return scriptError(line, "no class " + w[1].substr(0, w[1].find('.')));
        case BindResult::NoSuchMember: return scriptError(line, "no " + what);
        case BindResult::NoInstance: return scriptError(line, "no live instance for " + w[1]);
        case BindResult::MoreThanOne: return scriptError(line, "more than one live instance for " + w[1]);
        case BindResult::BadArguments: return scriptError(line, "wrong arguments for " + what);
    }
    return -1;
}

int Runner::cmdTouch(const ScriptLine& line) {
    double x = 0, y = 0;
    // The bound also keeps infinite or huge values out of the conversion to float. Points outside
    // the screen are accepted.
    if (!script::number(line.words[1], x) || !script::number(line.words[2], y) || std::fabs(x) > 1e6 ||
        std::fabs(y) > 1e6)
        return scriptError(line, "expects X Y in screen pixels");
    glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
    queueInput([p] { Input::setPointer(p, true); });
    // The release is queued one frame after the press, so the game sees the finger down for a
    // frame. Two frames are then run to cover both.
    queueInput([p] { Input::setPointer(p, false); }, 1);
    frames(2);
    return -1;
}

// A finger on the centre of an element's rectangle, through the input (so a replay has it).
int Runner::cmdTap(const ScriptLine& line) {
    GameObject* obj = engine_->scenes().find(line.words[1]);
    RectTransform* rt = obj ? obj->getComponent<RectTransform>() : nullptr;
    if (!obj) return fail(line, "no object " + line.words[1]);
    if (!rt) return scriptError(line, line.words[1] + " is not a UI element");
    if (!obj->activeInHierarchy()) return fail(line, line.words[1] + " is hidden");
    double seconds = 0;
    if (line.words.size() > 2 && (!script::number(line.words[2], seconds) || seconds < 0 || seconds > 86400))
        return scriptError(line, "expects OBJECT [SECONDS], seconds from 0 to 86400");
    // The time is rounded to whole frames, with at least one so that the press is seen. At 60
    // frames a second, 0.5 gives 30, and leaving SECONDS out gives 1.
    long held = std::max(1L, std::lround(seconds / static_cast<double>(kFrameSeconds)));
    glm::vec2 p = rt->screenCenter();
    queueInput([p] { Input::setPointer(p, true); });
    queueInput([p] { Input::setPointer(p, false); }, static_cast<size_t>(held));
    // The extra frame is the one in which the release takes effect.
    frames(held + 1);
    return -1;
}

// Queues the value without advancing a frame, so several axis and button commands can be put
// together before a wait or frames command.
int Runner::cmdAxis(const ScriptLine& line) {
    double v = 0;
    if (!script::number(line.words[2], v) || std::fabs(v) > 1e6) return scriptError(line, "expects NAME VALUE");
    std::string name = line.words[1];
    queueInput([name, v] { Input::setAxis(name, static_cast<float>(v)); });
    return -1;
}

// The button is not let go by itself; the script needs a matching up. As with axis, no frame is
// run here.
int Runner::cmdButton(const ScriptLine& line) {
    const std::string& state = line.words[2];
    if (state != "down" && state != "up") return scriptError(line, "expects NAME down|up");
    std::string name = line.words[1];
    bool held = state == "down";
    queueInput([name, held] { Input::setButton(name, held); });
    return -1;
}

namespace {
// A device input pressed and let go a frame later, through its rows of the input table.
void tapBindings(Runner& r, const std::vector<const InputBinding*>& rows) {
    for (const InputBinding* b : rows) {
        // The action and scale are copied because the lambdas run after this loop has moved on.
        std::string action = b->action;
        float scale = b->scale;
        switch (b->kind) {
            // A key is a single pulse with no release. The other kinds need a second action a
            // frame later, which is why callers run two frames for them.
            case InputBinding::Kind::Key: r.queueInput([action] { Input::pressKey(action); }, 0); break;
            case InputBinding::Kind::Button:
                r.queueInput([action] { Input::setButton(action, true); }, 0);
                r.queueInput([action] { Input::setButton(action, false); }, 1);
                break;
            case InputBinding::Kind::Axis:
            case InputBinding::Kind::Stick:
                r.queueInput([action, scale] { Input::setAxis(action, scale); }, 0);
                r.queueInput([action] { Input::setAxis(action, 0.f); }, 1);
                break;
        }
    }
}

// Also true for an empty list, so a caller that treats "no rows" differently must test for that
// itself.
bool onlyKeys(const std::vector<const InputBinding*>& rows) {
    return std::all_of(rows.begin(), rows.end(),
                       [](const InputBinding* b) { return b->kind == InputBinding::Kind::Key; });
}
}  // namespace

int Runner::cmdKey(const ScriptLine& line) {
    std::string key = line.words[1];
    auto rows = bindingsFor("key", key);
    // An unbound key, or one whose rows are all of kind Key, is pressed once under the name in the
    // script and not once per row. Keys bound to a button or an axis go through their rows.
    if (rows.empty() || onlyKeys(rows)) {
        // A key press as the game names it (the back key), one frame.
        queueInput([key] { Input::pressKey(key); });
        frames(1);
        return -1;
    }
    tapBindings(*this, rows);
    frames(2);
    return -1;
}

int Runner::cmdPad(const ScriptLine& line) {
    std::string name = line.words[1];
    // Directions are accepted in any case and renamed to the table's form, so "Up" becomes "dpup".
    // Other names are looked up as written.
    for (const char* dir : {"up", "down", "left", "right"})
        if (std::equal(name.begin(), name.end(), dir, dir + std::strlen(dir),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) &&
            name.size() == std::strlen(dir))
            name = std::string("dp") + dir;
    auto rows = bindingsFor("pad", name);
    // Stick rows belong to the stick command. A name that matches nothing else is therefore
    // reported as no button.
    std::erase_if(rows, [](const InputBinding* b) { return b->kind == InputBinding::Kind::Stick; });
    if (rows.empty()) return scriptError(line, "no controller button " + line.words[1]);
    tapBindings(*this, rows);
    frames(onlyKeys(rows) ? 1 : 2);
    return -1;
}

// Accepts the side in all capitals or all small letters, not mixed. The position is queued and no
// frame is run, so a script lets go of the stick with a second command at 0 0.
int Runner::cmdStick(const ScriptLine& line) {
    const std::string& which = line.words[1];
    bool left = which == "LEFT" || which == "left", right = which == "RIGHT" || which == "right";
    double x = 0, y = 0;
    if ((!left && !right) || !script::number(line.words[2], x) || !script::number(line.words[3], y) ||
        std::fabs(x) > 1 || std::fabs(y) > 1)
        return scriptError(line, "expects LEFT|RIGHT X Y, each from -1 to 1 (y up)");
    std::string ax = left ? action::kNavX : action::kLookX, ay = left ? action::kNavY : action::kLookY;
    // Both axes are set in one action, so the game does not see a new x with an old y.
    queueInput([ax, ay, x, y] {
        Input::setAxis(ax, static_cast<float>(x));
        Input::setAxis(ay, static_cast<float>(y));
    });
    return -1;
}

// Takes 0 for released up to 1 for fully pulled. As with the stick, a later command has to bring
// it back to 0.
int Runner::cmdTrigger(const ScriptLine& line) {
    double v = 0;
    if (!script::number(line.words[1], v) || v < 0 || v > 1) return scriptError(line, "expects VALUE from 0 to 1");
    queueInput([v] { Input::setAxis(action::kFireTrigger, static_cast<float>(v)); });
    return -1;
}

// A target that cannot be found is a failed run and not a script error, because the line itself is
// well formed.
int Runner::cmdAim(const ScriptLine& line) {
    return aimAt(engine_->scenes(), line.words[1]).ok ? -1 : fail(line, "nothing to aim at: " + line.words[1]);
}

int Runner::cmdShoot(const ScriptLine& line) {
    return shoot(line.words[1]) ? -1 : fail(line, "nothing to aim at: " + line.words[1]);
}

int Runner::cmdFireAt(const ScriptLine& line) {
    fireAt(line.words[1]);  // a tap on nothing is legal in this mode: it advances a frame
    return -1;
}

int Runner::cmdNet(const ScriptLine& line) {
    const std::string& v = line.words[1];
    // Other spellings are refused, since a typo would otherwise count as off.
    if (v != "on" && v != "off") return scriptError(line, "expects on|off");
    services::setNet(v == "on");
    return -1;
}

int Runner::cmdApp(const ScriptLine& line) {
    const std::string& v = line.words[1];
    if (v != "background" && v != "foreground") return scriptError(line, "expects background|foreground");
    Application::setBackground(v == "background");
    return -1;
}

int Runner::cmdService(const ScriptLine& line) {
    std::string error;
    // The value is the whole remainder of the line, so it may hold several words. setWorld
    // supplies the text of the error.
    if (!services::setWorld(line.words[1], line.rest(2), error)) return scriptError(line, error);
    return -1;
}

// Int and float take exactly one word after the type, while a string takes the rest of the line,
// spaces included. "prefs cash int 500" has four words and stores 500; "prefs cash int 5 00" has
// five and is refused.
int Runner::cmdPrefs(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& key = w[1];
    PrefsStore& store = engine_->prefs();
    if (w[2] == "int") {
        int v = 0;
        if (w.size() != 4 || !script::wholeNumber(w[3], v))
            return scriptError(line, "not a whole number: " + line.rest(3));
        store.setInt(key, v);
    } else if (w[2] == "float") {
        double v = 0;
        // The bound keeps the value inside what a float can hold, so the cast below stays in
        // range.
        if (w.size() != 4 || !script::number(w[3], v) || std::fabs(v) > 3.4e38)
            return scriptError(line, "not a number: " + line.rest(3));
        store.setFloat(key, static_cast<float>(v));
    } else if (w[2] == "string") {
        store.setString(key, line.rest(3));
    } else {
        return scriptError(line, "type must be int, float or string");
    }
    return -1;
}

int Runner::cmdClock(const ScriptLine& line) {
    std::tm tm{};
    std::istringstream in(line.words[1]);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    // Success means that the pattern matched and nothing is left over, so a trailing "Z" is an
    // error. The failure test comes first because peek at the end of the stream can change its
    // state.
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return scriptError(line, "expects YYYY-MM-DDTHH:MM:SS");
    WallClock::set(tm);
    return -1;
}

int Runner::cmdRestart(const ScriptLine&) {
    restart();
    return -1;
}

int Runner::cmdDump(const ScriptLine& line) {
    writeStateDocument(*engine_, line.words[1]);
    return -1;
}

}  // namespace rs
