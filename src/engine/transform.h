// Position, rotation and scale of a game object relative to its parent.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace rs {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }

    // Re-parents; keeps the world pose when keepWorld is true.
    void setParent(Transform* parent, bool keepWorld = true);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::mat4 localToWorld() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // The inverse of this transform's world pose, worked out once to place many of its children.
    struct ChildFrame {
        glm::mat4 toLocal{1.f};
        glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
    };
    ChildFrame childFrame() const;
    // setPosition and setRotation with the parent's frame at hand (the same arithmetic).
    void setWorldPose(const glm::vec3& position, const glm::quat& rotation, const ChildFrame& parentFrame);
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Euler angles in degrees, applied Y then X then Z (yaw, pitch, roll).
    void setLocalEuler(const glm::vec3& degrees);
    glm::vec3 localEuler() const;
    // The same in world space.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    bool isChildOf(const Transform* other) const;

private:
    friend class GameObject;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);  // degrees, the inverse of eulerToQuat

}  // namespace rs
