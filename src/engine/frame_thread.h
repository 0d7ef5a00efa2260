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
    std::shared_ptr<Mailbox> mailbox = Engine::current().mailbox();
    Ref<T> self(owner);
    return [mailbox, self, handler](auto... args) {
        mailbox->post([self, handler, args = std::make_tuple(args...)]() mutable {
            if (T* t = self.get()) std::apply([&](auto&... a) { handler(*t, a...); }, args);
        });
    };
}

}  // namespace rs
