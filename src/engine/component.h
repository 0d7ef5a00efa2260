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
    bool isBehaviour() const { return isBehaviour_; }

protected:
    bool isBehaviour_ = false;  // set by Behaviour, so that the engine finds behaviours without a cast

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace rs
