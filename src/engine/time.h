// Game and real time of the current run. Game time stands still at timeScale 0.
#pragma once

namespace rs {

class Time {
public:
    static float deltaTime() { return s().delta; }
    static float unscaledDeltaTime() { return s().unscaledDelta; }
    static double time() { return s().time; }
    static double unscaledTime() { return s().unscaledTime; }
    static float timeScale() { return s().scale; }
    static void setTimeScale(float scale) { s().scale = scale < 0.f ? 0.f : scale; }
    static long frameCount() { return s().frames; }

    // Called once per frame by the engine with the real seconds that passed.
    static void advance(float realSeconds);
    static void reset();

    struct State {
        float delta = 0.f, unscaledDelta = 0.f, scale = 1.f;
        double time = 0.0, unscaledTime = 0.0;
        long frames = 0;
    };
    // The clocks as a whole (a replay starts from recorded ones).
    static State state() { return s(); }
    static void restore(const State& st) { s() = st; }

private:
    static State& s();
};

}  // namespace rs
