/*
 * Looks at the load before each wait, so a null or already finished one ends the routine without
 * costing a frame.
 */
#include "engine/scene_load.h"

namespace rs {

Routine activateWhenReady(std::shared_ptr<AsyncOperation> load) {
    for (;;) {
        if (!load || load->isDone) co_return;
        if (load->progress >= 0.9f) load->allowSceneActivation = true;
        co_await nextFrame();
    }
}

}  // namespace rs
