// The blinking birds of the tournament field, each on a repeating timer of its own.
//   BirdSeye: its renderer shows Blink[1] (eyes shut), 0.2 s later Blink[0] (open); every r s,
//             r drawn once between 2 and 5.
//   BirdsEyeEnable: the same timer; shows its first child for 0.2 s.
//   TnTBird: after 1 s and then every 0.7 s, its first child for 0.1 s, then its second for 0.5 s.
#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ui.h"

namespace rs {

// The shared timer: BirdBlink after `firstDelay`, then every `repeatRate` seconds, on due times
// that do not drift with the frame length.
class BlinkingBird : public Behaviour {
public:
    float firstDelay = 0.f;
    float repeatRate = 1.f;

    void start() override;
    virtual void BirdBlink() = 0;

protected:
    void onChild(int index, bool shown, const char* who);

private:
    void scheduleNext();
    double nextDue_ = 0.0;
};

class BirdSeye : public BlinkingBird {
public:
    static void bind(ClassBinder<BirdSeye>& b);
    static constexpr float kMinRate = 2.f, kMaxRate = 5.f, kShutFor = 0.2f;

    // Materials by their colour: entry 0 eyes open, entry 1 eyes shut.
    std::vector<Color> Blink;

    void start() override;
    void BirdBlink() override;
    void OpenEyes();

private:
    void show(size_t entry);
};

class BirdsEyeEnable : public BlinkingBird {
public:
    static void bind(ClassBinder<BirdsEyeEnable>& b);

    void start() override;
    void BirdBlink() override;
    void OpenEyes();
};

class TnTBird : public BlinkingBird {
public:
    static void bind(ClassBinder<TnTBird>& b);
    static constexpr float kFirst = 1.f, kEvery = 0.7f, kFirstChildFor = 0.1f, kSecondChildFor = 0.5f;

    void start() override;
    void BirdBlink() override;
    void OpenEyes();
    void OpenEyes2();
};

}  // namespace rs
