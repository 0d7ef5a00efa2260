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
void Input::addScroll(float notches) { s().scroll += notches; }

void Input::setAxis(const std::string& name, float value) { s().axes[name] = value; }
void Input::setButton(const std::string& name, bool held) {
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
void Input::pressKey(const std::string& key) { s().keys.insert(key); }
void Input::setPointer(glm::vec2 position, bool held) {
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
void Input::reset() { s() = State{}; }

}  // namespace rs
