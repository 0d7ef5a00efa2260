// The fields through which the player's fire input and the gun in hand meet. The player
// controller carries them; the gun reads and writes them every frame.
#pragma once
#include "engine/behaviour.h"
#include "engine/ref.h"

namespace rs {

class FireGate {
public:
    virtual ~FireGate() = default;

    bool isFire = false;          // the fire area is held: the gun aims, and shoots when it falls
    bool isPlaySound = false;     // the empty click may sound once in this press
    bool isTimerStarted = false;  // the auto-fire dial runs
    bool isResetSlider = false;   // the gun asks for the dial to be cleared
    bool doFire = false;          // the shot is armed
    bool running = false;         // a running body does not aim

    // The view kick of a shot (the camera pitch behaviour's dorecoil).
    virtual void kickView(float amount) = 0;

    // The live gate of the scene, if any.
    static FireGate* current();
    static void publish(Behaviour* owner);

private:
    static Ref<Behaviour>& owner();
};

}  // namespace rs
