/*
 * Feeds a virtual SDL game controller from text lines read out of a FIFO. openFromEnvironment
 * opens the FIFO, attaches the device and opens it as a joystick; poll then collects the waiting
 * bytes and passes each finished line to apply, which sets one button or axis. SDL's joystick
 * subsystem must be running before the open and until the destructor has closed the joystick.
 */
#include "client/virtual_pad.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/log.h"

namespace rs::client {

VirtualPad::~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (fd_ >= 0) close(fd_);
}

// False leaves the pad idle: without a joystick poll does nothing, and a descriptor already opened
// is closed by the destructor.
bool VirtualPad::openFromEnvironment() {
    const char* path = SDL_getenv("RINGSHOT_VIRTUAL_PAD");
    if (!path || !*path) return false;
    // Non-blocking: the FIFO opens (and reads) whether or not a writer is there yet.
    fd_ = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        Log::warning(std::string("virtual pad: cannot open ") + path);
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each control: six axes give 0x3f.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    desc.name = "Ringshot virtual pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
    if (!joystick_) {
        Log::warning(std::string("virtual pad: ") + SDL_GetError());
        return false;
    }
    // The triggers rest at their low end.
    for (auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        SDL_JoystickSetVirtualAxis(joystick_, axis, SDL_JOYSTICK_AXIS_MIN);
    Log::info(std::string("virtual pad attached, fed from ") + path);
    return true;
}

void VirtualPad::poll() {
    if (fd_ < 0 || !joystick_) return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd_, buf, sizeof buf);
        // 0 means no writer holds the FIFO, -1 mostly that it is empty for now; the descriptor
        // stays open, so a later writer is heard.
        if (n <= 0) break;
        pending_.append(buf, static_cast<size_t>(n));
        if (pending_.size() > 65536) pending_.clear();  // no line is that long
    }
    size_t end = 0;
    // An unfinished line stays in pending_ until a later poll brings its newline.
    while ((end = pending_.find('\n')) != std::string::npos) {
        apply(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
}

void VirtualPad::apply(const std::string& line) {
    std::istringstream in(line);
    std::string kind, name;
    double value = 0;
    // A good line is "axis leftx 0.5" or "button a 1"; empty ones pass silently.
    if (!(in >> kind >> name >> value) || !std::isfinite(value)) {
        if (!line.empty()) Log::warning("virtual pad: not a line of the form KIND NAME VALUE: " + line);
        return;
    }
    if (kind == "button") {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID)
            Log::warning("virtual pad: no button " + name);
        else
            SDL_JoystickSetVirtualButton(joystick_, b, value != 0 ? SDL_PRESSED : SDL_RELEASED);
    } else if (kind == "axis") {
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID) {
            Log::warning("virtual pad: no axis " + name);
            return;
        }
        // A trigger at 0.5 becomes 0 and raw 0, at 1 raw 32767; a stick at -0.5 becomes raw
        // -16384.
        bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // A trigger's 0..1 is the whole raw range, as SDL maps a virtual pad's triggers.
        double v = trigger ? std::clamp(value, 0.0, 1.0) * 2.0 - 1.0 : std::clamp(value, -1.0, 1.0);
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(std::lround(v * 32767.0)));
    } else {
        Log::warning("virtual pad: unknown kind " + kind);
    }
}

}  // namespace rs::client
