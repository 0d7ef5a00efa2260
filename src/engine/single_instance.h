// The long-lived controllers keep the first instance of the run; a later copy removes itself.
#pragma once
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace rs {

template <class T>
void keepFirstInstance(Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        self->gameObject()->scene()->destroy(self->gameObject());
        return;
    }
    instance = self;
    Engine::current().scenes().dontDestroyOnLoad(self->gameObject());
}

}  // namespace rs
