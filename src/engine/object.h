// Base of everything a Ref can point at: a token that outlives the object and reads empty once it is gone.
#pragma once
#include <memory>

namespace rs {

class Object;

struct ObjectToken {
    Object* target = nullptr;
};

class Object {
public:
    Object() : token_(std::make_shared<ObjectToken>(ObjectToken{this})) {}
    virtual ~Object() { token_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectToken>& token() const { return token_; }
    // Marked by destroy(); the object still answers until the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }
    void markPendingDestroy() { pendingDestroy_ = true; }

private:
    std::shared_ptr<ObjectToken> token_;
    bool pendingDestroy_ = false;
};

}  // namespace rs
