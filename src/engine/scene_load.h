// The last step of every loading screen: a held background load is let in once it reaches 0.9;
// the routine ends when the load is done (usually the scene it replaces ends it first).
#pragma once
#include <memory>

#include "engine/routine.h"
#include "engine/scene_manager.h"

namespace rs {

Routine activateWhenReady(std::shared_ptr<AsyncOperation> load);

}  // namespace rs
