#include "client/input_map.h"

#include "client/layout.h"
#include "engine/input.h"

namespace rs::client {

namespace {
const char* buttonFor(Key k) {
    switch (k) {
        case Key::Space: return "Jump";
        case Key::C: return "Crouch";
        case Key::LeftShift: return "Fire2";
        default: return nullptr;
    }
}
}  // namespace

void InputMapper::setWindowSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void InputMapper::mouseButton(MouseButton b, bool down, glm::vec2 windowPos) {
    mouse_ = windowPos;
    inside_ = true;
    if (b == MouseButton::Left) {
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
    if (!fingerDown_) return;
    Input::setPointer(windowToReference(windowPos, width_, height_), true);
    drag_ += windowDelta * referencePerWindowUnit(width_, height_);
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

void InputMapper::key(Key k, bool down, bool repeat) {
    if (repeat) return;
    if (k == Key::Escape) {
        if (down) Input::pressKey("Escape");  // the device's back key
        return;
    }
    if (k == Key::P || k == Key::Faster || k == Key::Slower) {
        if (down) Input::pressKey(k == Key::P ? "P" : k == Key::Faster ? "Faster" : "Slower");
        return;
    }
    if (k == Key::Other) return;
    bool was = held_.count(k) > 0;
    if (down == was) return;
    if (down)
        held_.insert(k);
    else
        held_.erase(k);
    if (const char* button = buttonFor(k))
        Input::setButton(button, down);
    else
        updateMoveAxes();
}

void InputMapper::updateMoveAxes() {
    auto on = [this](Key k) { return held_.count(k) > 0 ? 1.f : 0.f; };
    float h = on(Key::D) - on(Key::A), v = on(Key::W) - on(Key::S);
    if (h != horizontal_) Input::setAxis("Horizontal", h);
    if (v != vertical_) Input::setAxis("Vertical", v);
    horizontal_ = h;
    vertical_ = v;
}

void InputMapper::releaseAll() {
    for (Key k : std::set<Key>(held_)) key(k, false, false);
    if (fingerDown_) {
        fingerDown_ = false;
        Input::setPointer(Input::pointerPosition(), false);
    }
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
