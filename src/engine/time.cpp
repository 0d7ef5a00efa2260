/*
 * Moves both clocks on by one frame: at scale 0.5, a frame of 0.02 s adds 0.01 s of game time.
 */
#include "engine/time.h"

namespace rs {

Time::State& Time::s() {
    static State state;
    return state;
}

void Time::advance(float realSeconds) {
    auto& st = s();
    st.unscaledDelta = realSeconds;
    st.delta = realSeconds * st.scale;
    st.unscaledTime += realSeconds;
    st.time += st.delta;
    ++st.frames;
}

void Time::reset() { s() = State{}; }

}  // namespace rs
