#include "scenery/rotate.h"

#include "engine/game_object.h"
#include "engine/time.h"

namespace rs {

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    angle.y += Time::deltaTime() * kDegreesPerSecond;
    transform().setEulerAngles(angle);
}

// Only its vector of angles is state; nothing for scripts to call.
void Rotate::bind(ClassBinder<Rotate>&) {}

}  // namespace rs
