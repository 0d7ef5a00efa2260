/*
 * Keeps a tree of objects in step with their activity and passes messages to the behaviours on
 * them. A change of activity takes two walks down the subtree: refreshHierarchy settles the cached
 * flags, then notifyActivity lets each behaviour react to them. While the scene is building, the
 * second walk does nothing and new behaviours are queued with the scene instead.
 */
#include "engine/game_object.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace rs {

Transform& Component::transform() const { return owner_->transform; }

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

// Stops at the first object whose result stays the same. For example, a child switched off by
// itself is already false when its parent goes off, so its subtree is not walked.
void GameObject::refreshHierarchy() {
    const GameObject* p = parent();
    const bool now = active_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = now;
    for (auto* child : transform.children()) child->gameObject()->refreshHierarchy();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // The flags of the whole subtree are settled before the first hook runs, so no hook sees a
    // half-updated tree.
    refreshHierarchy();
    notifyActivity();
}

void GameObject::notifyActivity() {
    if (scene_ && scene_->building()) return;  // endBuild brings everything in line
    // By index: a hook may add a behaviour to this object.
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->refreshEnabled();
    // Walks a copy, because a hook that adds or moves a child would change the list under the
    // loop.
    for (auto* child : std::vector<Transform*>(transform.children())) child->gameObject()->notifyActivity();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    transform.setParent(parent ? &parent->transform : nullptr, keepWorld);
    notifyActivity();
}

GameObject* GameObject::find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* child : transform.children()) {
        GameObject* g = child->gameObject();
        if (g->name != head) continue;
        if (slash == std::string::npos) return g;
        // Siblings may share a name: when "A/B" finds no B under the first A, the next A is tried.
        if (GameObject* found = g->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const { return parent() ? parent()->path() + "/" + name : name; }

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    if (components_.empty()) components_.reserve(4);  // a stand's body has four: one allocation, not three
    components_.push_back(std::move(c));
    if (raw->isBehaviour()) {
        auto* b = static_cast<Behaviour*>(raw);
        if (behaviours_.empty()) behaviours_.reserve(2);
        behaviours_.push_back(b);
        if (scene_) scene_->registerBehaviour(b);
        // Outside a build, refreshEnabled runs before addComponent returns, so it cannot see
        // fields the caller sets afterwards.
        if (scene_ && scene_->building())
            scene_->deferAwake(b);
        else
            b->refreshEnabled();
    }
}

void GameObject::sendMessage(const std::string& message, const MessageArg& arg) {
    // The size is read again on each pass, so a behaviour added by a handler gets this message
    // too.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        try {
            behaviours_[i]->onMessage(message, arg);
        } catch (const std::exception& e) {
            Log::error("message " + message + " on " + name + " failed: " + e.what());
        }
    }
}

void GameObject::sendMessageUpwards(const std::string& message, const MessageArg& arg) {
    Ref<GameObject> self(this);
    for (GameObject* g = this; g; g = g->parent()) g->sendMessage(message, arg);
}

}  // namespace rs
