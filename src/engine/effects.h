// Short-lived visual effects; the client draws them, the game only starts them.
#pragma once
#include <string>

#include "engine/behaviour.h"

namespace rs {

// Plays one to three stars.
class StarEffect : public Behaviour {
public:
    int starCount = 0;
    int plays = 0;
    void play(int count) {
        starCount = count < 1 ? 1 : (count > 3 ? 3 : count);
        ++plays;
    }
};

// An impact mark or burst; `kind` names it for the renderer.
class Effect : public Behaviour {
public:
    std::string kind;
    float lifetime = 5.f;  // then the effect removes itself
    void start() override;
};

}  // namespace rs
