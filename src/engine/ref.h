// Non-owning handle to an object or component; reads empty once its target is destroyed.
#pragma once
#include <memory>

#include "engine/object.h"

namespace rs {

// Holds a share of the token, not of the object, so the token stays readable after the target is
// gone; lookups go through its target pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) token_ = static_cast<const Object*>(target)->token();
    }
    // The cast also goes from base to derived unchecked, so the caller must know the real type.
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!token_ || !token_->target) return nullptr;
        return static_cast<T*>(token_->target);
    }
    // Null on an empty handle, so test it first.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { token_.reset(); }

private:
    std::shared_ptr<ObjectToken> token_;
};

}  // namespace rs
