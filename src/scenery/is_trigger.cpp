/*
 * Switches its whole object off on a trigger entry, whichever collider came in.
 */
#include "scenery/is_trigger.h"

#include "engine/game_object.h"

namespace rs {

void isTrigger::onTriggerEnter(Collider&) { gameObject()->setActive(false); }

void isTrigger::bind(ClassBinder<isTrigger>&) {}

}  // namespace rs
