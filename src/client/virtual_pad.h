// A test-only game controller: with RINGSHOT_VIRTUAL_PAD=FIFO in the environment the window
// attaches SDL's virtual joystick as a controller and sets its buttons and axes from lines read
// from the FIFO ("button a 1", "button dpdown 0", "axis rightx -0.5", "axis righttrigger 1";
// SDL's game-controller names, axes -1..1 with y downwards as SDL has it, triggers 0..1). The
// game sees it through SDL's own controller events, as a real pad.
#pragma once
#include <string>

struct _SDL_Joystick;

namespace rs::client {

class VirtualPad {
public:
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad();
    // Attaches the pad when the environment asks for one; false (with a log line) when it cannot.
    bool openFromEnvironment();
    // Applies the lines written since the last call.
    void poll();

private:
    void apply(const std::string& line);

    int fd_ = -1;
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
    std::string pending_;
};

}  // namespace rs::client
