/*
 * Turns window, key and controller events into calls on the shared Input. The mouse becomes a
 * pointer and a drag; keys and pad controls are looked up in the bindings and become buttons, key
 * presses or axis values. Held inputs, hold counts and axis sums are remembered so that Input is
 * written only when a result changes. Drag motion gathers across events until endFrame, which has
 * to run once after them.
 */
#include "client/input_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/layout.h"
#include "engine/input.h"
#include "engine/input_actions.h"

namespace rs::client {

void InputMapper::setWindowSize(int width, int height) {
    // A size of zero or less becomes 1, so the conversions have a viewport to divide by.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void InputMapper::mouseButton(MouseButton b, bool down, glm::vec2 windowPos) {
    mouse_ = windowPos;
    inside_ = true;
    if (b == MouseButton::Left) {
        // Only a change of state reaches Input; a second press or release just updates the mouse
        // position.
        if (down == fingerDown_) return;
        fingerDown_ = down;
        Input::setPointer(windowToReference(windowPos, width_, height_), down);
    } else if (b == MouseButton::Right) {
        Input::setButton("Aim", down);
    }
}

void InputMapper::mouseMotion(glm::vec2 windowPos, glm::vec2 windowDelta) {
    mouse_ = windowPos;
    inside_ = true;
    // The pointer follows the mouse without a press too: the keys' focus ring gives way to it.
    Input::setPointer(windowToReference(windowPos, width_, height_), fingerDown_);
    // Summed, since a frame can bring several motion events. In a 1280x720 window each unit counts
    // as 1.5 reference pixels.
    if (fingerDown_) drag_ += windowDelta * referencePerWindowUnit(width_, height_);
}

void InputMapper::wheel(float notches) {
    if (notches == 0.f) return;
    // The wheel scrolls what lies under the mouse, so the pointer goes there first.
    if (inside_) Input::setPointer(windowToReference(mouse_, width_, height_), fingerDown_);
    Input::addScroll(-notches);
}

std::optional<glm::vec2> InputMapper::hover() const {
    if (!inside_ || fingerDown_) return std::nullopt;
    return windowToReference(mouse_, width_, height_);
}

void InputMapper::key(const std::string& name, bool down, bool repeat) {
    if (repeat) return;  // the game repeats a held direction itself
    input("key", name, down, 0.f);
}

void InputMapper::padButton(const std::string& name, bool down) { input("pad", name, down, 0.f); }

void InputMapper::padAxis(const std::string& name, float value) {
    float v = std::clamp(value, -1.f, 1.f);
    // Values beyond the dead zone are not rescaled: 0.19 gives 0, while 0.25 stays 0.25.
    if (std::abs(v) < kDeadZone) v = 0.f;
    for (const InputBinding* b : bindingsFor("pad", name))
        if (b->kind == InputBinding::Kind::Stick) {
            // Set, not added, because the event carries the stick's position and not a change.
            stickAxis_[b->action] = v * b->scale;
            writeAxis(b->action);
        }
}

void InputMapper::input(const std::string& device, const std::string& name, bool down, float /*value*/) {
    auto id = std::make_pair(device, name);
    bool was = held_.count(id) > 0;
    // Dropping repeats keeps each press paired with one release. The hold counts and the axis sums
    // below rely on that, or they would drift.
    if (down == was) return;
    if (down)
        held_.insert(id);
    else
        held_.erase(id);
    for (const InputBinding* b : bindingsFor(device, name)) {
        switch (b->kind) {
            case InputBinding::Kind::Button: holdButton(b->action, down); break;
            case InputBinding::Kind::Key:
                if (down) Input::pressKey(b->action);
                break;
            case InputBinding::Kind::Axis:
                // Keys add up, so two held keys with scales 1 and -1 cancel to 0, and releasing
                // one leaves the other in force.
                keyAxis_[b->action] += down ? b->scale : -b->scale;
                writeAxis(b->action);
                break;
            case InputBinding::Kind::Stick: break;
        }
    }
}

// Two inputs can hold one action: the count goes 0, 1, 2, 1, 0, and Input hears only the first
// press and the last release.
void InputMapper::holdButton(const char* action, bool down) {
    int& n = buttonHolds_[action];
    int before = n;
    n = std::max(0, n + (down ? 1 : -1));
    if ((before > 0) != (n > 0)) Input::setButton(action, n > 0);
}

void InputMapper::writeAxis(const std::string& action) {
    // Keys and stick share the axis; a key at 1 plus a stick at 0.5 is cut to 1.
    float v = std::clamp(keyAxis_[action] + stickAxis_[action], -1.f, 1.f);
    auto it = written_.find(action);
    if (it != written_.end() && it->second == v) return;
    if (it == written_.end() && v == 0.f) return;  // never written: a script's value stands
    written_[action] = v;
    Input::setAxis(action, v);
}

void InputMapper::releasePad() {
    // The ids are copied first, as input() erases from held_ and would break a loop running over
    // it.
    std::vector<std::pair<std::string, std::string>> pad;
    for (const auto& id : held_)
        if (id.first == "pad") pad.push_back(id);
    for (const auto& id : pad) input(id.first, id.second, false, 0.f);
    for (auto& [action, v] : stickAxis_) {
        v = 0.f;
        writeAxis(action);
    }
}

void InputMapper::releaseAll() {
    auto all = held_;
    for (const auto& id : all) input(id.first, id.second, false, 0.f);
    releasePad();
    if (fingerDown_) {
        fingerDown_ = false;
        Input::setPointer(Input::pointerPosition(), false);
    }
    // The right mouse button sets Aim directly and is not in held_, so the loop above can't
    // release it.
    Input::setButton("Aim", false);
}

void InputMapper::endFrame() {
    if (drag_ != glm::vec2(0.f)) {
        // Window y grows downwards; the axes grow upwards.
        Input::setAxis("Mouse X", drag_.x * kDragAxisPerPixel);
        Input::setAxis("Mouse Y", -drag_.y * kDragAxisPerPixel);
        dragAxesSet_ = true;
    } else if (dragAxesSet_) {
        Input::setAxis("Mouse X", 0.f);
        Input::setAxis("Mouse Y", 0.f);
        dragAxesSet_ = false;
    }
    drag_ = glm::vec2(0.f);
}

}  // namespace rs::client
