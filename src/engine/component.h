// Something attached to a game object. Owned by its object.
#pragma once
#include "engine/object.h"

namespace rs {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace rs
