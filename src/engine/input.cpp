/*
 * Holds one input state for the whole process, which the feeding side writes and the game reads.
 * Every setter packs its arguments into an InputCall and goes through feed, so the tap sees all
 * input in one form before it applies. Axes, held buttons and the pointer last until fed again,
 * while presses, releases, keys and scroll last until beginFrame. That must therefore run before a
 * frame's input is fed, or the new edges would be wiped unread.
 */
#include "engine/input.h"

namespace rs {

Input::State& Input::s() {
    static State st;
    return st;
}

float Input::getAxis(const std::string& name) {
    auto it = s().axes.find(name);
    return it == s().axes.end() ? 0.f : it->second;
}
bool Input::getButton(const std::string& name) { return s().held.count(name) > 0; }
bool Input::getButtonDown(const std::string& name) { return s().down.count(name) > 0; }
bool Input::getButtonUp(const std::string& name) { return s().up.count(name) > 0; }
bool Input::getKeyDown(const std::string& key) { return s().keys.count(key) > 0; }
glm::vec2 Input::pointerPosition() { return s().pointer; }
bool Input::pointerHeld() { return s().pointerHeld; }
bool Input::pointerDown() { return s().pointerDown; }
bool Input::pointerUp() { return s().pointerUp; }
float Input::scrollDelta() { return s().scroll; }
namespace {
// Kept outside State, as the look handler is, so reset leaves both in place.
std::function<bool(const InputCall&)>& tap() {
    static std::function<bool(const InputCall&)> t;
    return t;
}
std::function<void(float, float)>& lookHandler() {
    static std::function<void(float, float)> h;
    return h;
}
}  // namespace

void Input::setTap(std::function<bool(const InputCall&)> t) { tap() = std::move(t); }
void Input::setLookHandler(std::function<void(float, float)> h) { lookHandler() = std::move(h); }

void Input::feed(const InputCall& c) {
    // A false answer drops the call before any state changes; with no tap set, every call applies.
    if (tap() && !tap()(c)) return;
    auto& st = s();
    switch (c.kind) {
        case InputCall::Kind::Axis: st.axes[c.name] = c.x; break;
        case InputCall::Kind::Button: applyButton(c.name, c.held); break;
        // A key has no held state, and pressing it twice in one frame counts once.
        case InputCall::Kind::Key: st.keys.insert(c.name); break;
        case InputCall::Kind::Pointer: applyPointer({c.x, c.y}, c.held); break;
        // Adds up within a frame: feeds of 1 and 2 read as 3.
        case InputCall::Kind::Scroll: st.scroll += c.x; break;
        case InputCall::Kind::Look:
            if (lookHandler()) lookHandler()(c.x, c.y);
            break;
    }
}

// Leaves out keys, scroll and edges, which belong to a single frame. Feeding the result to a fresh
// Input raises the down edge again for each held button.
std::vector<InputCall> Input::heldState() {
    auto& st = s();
    std::vector<InputCall> out;
    for (const auto& [name, v] : st.axes) out.push_back({.kind = InputCall::Kind::Axis, .name = name, .x = v});
    for (const auto& name : st.held) out.push_back({.kind = InputCall::Kind::Button, .name = name, .held = true});
    // Added even when the pointer is up, since its position must carry over too.
    out.push_back({.kind = InputCall::Kind::Pointer, .x = st.pointer.x, .y = st.pointer.y, .held = st.pointerHeld});
    return out;
}

void Input::setLook(float yaw, float pitchUp) { feed({.kind = InputCall::Kind::Look, .x = yaw, .y = pitchUp}); }
void Input::addScroll(float notches) { feed({.kind = InputCall::Kind::Scroll, .x = notches}); }
void Input::setAxis(const std::string& name, float value) {
    feed({.kind = InputCall::Kind::Axis, .name = name, .x = value});
}
void Input::setButton(const std::string& name, bool held) {
    feed({.kind = InputCall::Kind::Button, .name = name, .held = held});
}
void Input::pressKey(const std::string& key) { feed({.kind = InputCall::Kind::Key, .name = key}); }
void Input::setPointer(glm::vec2 position, bool held) {
    feed({.kind = InputCall::Kind::Pointer, .x = position.x, .y = position.y, .held = held});
}

// Only a change makes an edge, so repeating the same held value does nothing. A press and release
// within one frame leaves both down and up set while held is already clear, so a quick tap is
// still seen.
void Input::applyButton(const std::string& name, bool held) {
    auto& st = s();
    bool was = st.held.count(name) > 0;
    if (held && !was) {
        st.held.insert(name);
        st.down.insert(name);
    } else if (!held && was) {
        st.held.erase(name);
        st.up.insert(name);
    }
}
void Input::applyPointer(glm::vec2 position, bool held) {
    auto& st = s();
    st.pointer = position;
    if (held && !st.pointerHeld) st.pointerDown = true;
    if (!held && st.pointerHeld) st.pointerUp = true;
    st.pointerHeld = held;
}
void Input::beginFrame() {
    auto& st = s();
    st.down.clear();
    st.up.clear();
    st.keys.clear();
    st.pointerDown = st.pointerUp = false;
    st.scroll = 0.f;
}
// Held buttons vanish without an up edge.
void Input::reset() { s() = State{}; }

}  // namespace rs
