// A named node of a scene: tag, layer, active flag, transform and owned components.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/message.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace rs {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    Scene* scene() const { return scene_; }
    bool activeSelf() const { return active_; }
    // Kept up to date as activity and parents change, so that reading it walks nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    GameObject* parent() const { return transform.parent() ? transform.parent()->gameObject() : nullptr; }
    void setParent(GameObject* parent, bool keepWorld = true);
    // Child by name, or a path of names ("PausePanel/Resume"), below this object.
    GameObject* find(const std::string& path) const;
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            // A final class is only ever itself: the type's identity answers without a cast's walk.
            if constexpr (std::is_final_v<T>) {
                const Component& ref = *c;
                if (typeid(ref) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : transform.children())
            if (auto* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent())
            if (auto* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }  // in the order added

    // Reaches every behaviour on this object and its ancestors that has the receiver.
    void sendMessageUpwards(const std::string& message, const MessageArg& arg = {});
    void sendMessage(const std::string& message, const MessageArg& arg = {});

    // Engine bookkeeping.
    void setScene(Scene* s) { scene_ = s; }
    void notifyActivity();    // lifecycle for this subtree after its activity changed
    void refreshHierarchy();  // activeInHierarchy for this subtree after activity or a parent changed
    // Set while its scene frees the tree it is in: the scene's list gives it up by this mark.
    void markFreeing(bool on) { freeing_ = on; }
    bool freeing() const { return freeing_; }

private:
    void attach(std::unique_ptr<Component> c);
    Scene* scene_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool freeing_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
};

}  // namespace rs
