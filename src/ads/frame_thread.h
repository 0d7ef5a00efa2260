// Network reports arrive on the clients' threads; this wraps a handler so that it runs on the
// frame thread instead, at the start of the next frame, and only while its owner still lives.
#pragma once
#include <tuple>
#include <utility>

#include "engine/engine.h"
#include "engine/ref.h"

namespace rs {

template <class T, class F>
auto onFrameThread(T* owner, F handler) {
    Engine* engine = &Engine::current();
    Ref<T> self(owner);
    return [engine, self, handler](auto... args) {
        engine->post([self, handler, args = std::make_tuple(args...)]() mutable {
            if (T* t = self.get()) std::apply([&](auto&... a) { handler(*t, a...); }, args);
        });
    };
}

}  // namespace rs
