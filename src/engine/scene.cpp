#include "engine/scene.h"

#include <algorithm>

#include "engine/guard.h"
#include "engine/time.h"

namespace rs {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() { teardown(); }

GameObject* Scene::createObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* g = objects_.back().get();
    if (parent) g->transform.setParent(&parent->transform, false);
    return g;
}

GameObject* Scene::find(const std::string& pathOrName) const {
    size_t slash = pathOrName.find('/');
    if (slash != std::string::npos) {
        std::string head = pathOrName.substr(0, slash);
        for (auto& o : objects_)
            if (!o->isPendingDestroy() && o->name == head)
                if (GameObject* g = o->find(pathOrName.substr(slash + 1))) return g;
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->isPendingDestroy() && o->name == pathOrName) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->isPendingDestroy() && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

void Scene::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0.f) {
        timedDestroy_.push_back({Ref<GameObject>(obj), Time::time() + delay});
        return;
    }
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    for (auto* g : tree) {
        g->markPendingDestroy();
        for (auto& c : g->components()) c->markPendingDestroy();
    }
    destroyQueue_.emplace_back(obj);
}

void Scene::endBuild() {
    if (--buildDepth_ > 0) return;
    // Awake and onEnable in creation order, once the whole tree exists.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& b : pending)
        if (b) b->refreshEnabled();
}

void Scene::insertInOrder(std::vector<Listed>& list, Behaviour* b) {
    const unsigned long long order = b->order();
    if (list.empty() || list.back().order < order) {  // the common case: the newest
        list.push_back({order, b});
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), order, [](const Listed& l, auto o) { return l.order < o; });
    if (at != list.end() && at->order == order) {
        at->b = b;
        return;
    }
    list.insert(at, {order, b});
}

void Scene::registerBehaviour(Behaviour* b) {
    b->setOrder(nextOrder_++);
    // One that comes from another scene may be awoken or started already.
    if (b->awoken() && !b->started()) insertInOrder(starts_, b);
    if (b->started() && b->hasUpdate()) insertInOrder(updates_, b);
    if (b->started() && b->hasLateUpdate()) insertInOrder(lateUpdates_, b);
}

void Scene::listStart(Behaviour* b) {
    if (!b->started()) insertInOrder(starts_, b);
}

void Scene::runStarts() {
    // In order; one awoken by an earlier start in this pass and listed after it starts in this pass too.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Behaviour* b = starts_[i].b;
        if (!b || b->started() || !b->awoken() || !b->isActiveAndEnabled()) continue;
        const unsigned long long order = starts_[i].order;
        b->markStarted();
        // Listed before its start runs: a start that moves its object to another scene takes it along.
        if (b->hasUpdate()) insertInOrder(updates_, b);
        if (b->hasLateUpdate()) insertInOrder(lateUpdates_, b);
        guarded(b->gameObject()->name, "start", [b] { b->start(); });
        // The start may have listed behaviours before this one.
        i = static_cast<size_t>(std::lower_bound(starts_.begin(), starts_.end(), order,
                                                 [](const Listed& l, auto o) { return l.order < o; }) -
                                starts_.begin());
    }
}

void Scene::runUpdates() {
    size_t n = updates_.size();  // behaviours that come during update wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updates_[i].b;
        if (!b || !b->isActiveAndEnabled()) continue;
        guarded(b->gameObject()->name, "update", [b] { b->update(); });
        if (!b->hasUpdate()) updates_[i].b = nullptr;
    }
}

void Scene::runLateUpdates() {
    size_t n = lateUpdates_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdates_[i].b;
        if (!b || !b->isActiveAndEnabled()) continue;
        guarded(b->gameObject()->name, "lateUpdate", [b] { b->lateUpdate(); });
        if (!b->hasLateUpdate()) lateUpdates_[i].b = nullptr;
    }
}

void Scene::unlist(const std::vector<GameObject*>& tree) {
    auto inTree = [&tree](const Behaviour* b) {
        for (auto* g : tree)
            if (b->gameObject() == g) return true;
        return false;
    };
    for (auto* list : {&starts_, &updates_, &lateUpdates_})
        for (auto& l : *list)
            if (l.b && inTree(l.b)) l.b = nullptr;
}

void Scene::collectTree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (auto* child : obj->transform.children()) collectTree(child->gameObject(), out);
}

void Scene::destroyNow(GameObject* obj) {
    std::vector<GameObject*> tree;
    collectTree(obj, tree);
    for (auto* g : tree) {
        g->markPendingDestroy();
        for (auto& c : g->components()) c->markPendingDestroy();
    }
    for (auto* g : tree)
        for (size_t i = 0; i < g->behaviours().size(); ++i) {
            Behaviour* b = g->behaviours()[i];
            b->refreshEnabled();  // onDisable
            if (b->awoken()) guarded(g->name, "onDestroy", [b] { b->onDestroy(); });
        }
    obj->transform.setParent(nullptr, false);
    // This tree's behaviours leave the lists before they are freed, found by address: reading every
    // listed behaviour once per tree is what made a teardown of many roots slow. Any other marked
    // one leaves at the end of the flush, before a step could reach it.
    std::vector<const Behaviour*> dying;
    for (auto* g : tree) dying.insert(dying.end(), g->behaviours().begin(), g->behaviours().end());
    std::sort(dying.begin(), dying.end());
    for (auto* list : {&starts_, &updates_, &lateUpdates_})
        for (auto& l : *list)
            if (l.b && std::binary_search(dying.begin(), dying.end(), l.b)) l.b = nullptr;
    // The tree's objects leave the list in one pass, by a mark rather than a search (a teardown runs
    // this once a root over every object), then are freed children first so no child points at a
    // freed parent.
    for (auto* g : tree) g->markFreeing(true);
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(tree.size());
    size_t kept = 0;
    for (auto& p : objects_) {
        if (p->freeing())
            owned.push_back(std::move(p));
        else
            objects_[kept++] = std::move(p);
    }
    objects_.resize(kept);
    for (auto* g : tree) g->markFreeing(false);  // one that is not in this list stays as it was
    std::sort(owned.begin(), owned.end());
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        g->transform.setParent(nullptr, false);
        auto pos =
            std::lower_bound(owned.begin(), owned.end(), g, [](const auto& p, GameObject* x) { return p.get() < x; });
        if (pos != owned.end() && pos->get() == g) pos->reset();
    }
}

void Scene::flushDestroyed() {
    for (auto& t : timedDestroy_)
        if (t.obj && t.due <= Time::time() + 1e-6) {
            destroy(t.obj.get());
            t.obj.reset();
        }
    std::erase_if(timedDestroy_, [](const Timed& t) { return !t.obj; });
    // onDestroy may destroy more: keep flushing until the queue is empty.
    bool destroyed = false;
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue)
            if (r) {
                destroyNow(r.get());
                destroyed = true;
            }
    }
    // Every behaviour marked for destruction, also one whose object left its tree before the tree
    // went: no step reaches it again either.
    if (destroyed)
        for (auto* list : {&starts_, &updates_, &lateUpdates_})
            for (auto& l : *list)
                if (l.b && l.b->isPendingDestroy()) l.b = nullptr;
    std::erase_if(starts_, [](const Listed& l) { return !l.b || l.b->started(); });
    std::erase_if(updates_, [](const Listed& l) { return !l.b; });
    std::erase_if(lateUpdates_, [](const Listed& l) { return !l.b; });
}

void Scene::teardown() {
    if (tearingDown_) return;
    tearingDown_ = true;
    for (auto* r : roots()) destroy(r);
    flushDestroyed();
    objects_.clear();
    starts_.clear();
    updates_.clear();
    lateUpdates_.clear();
    tearingDown_ = false;
}

void Scene::moveRootTo(GameObject* root, Scene& other) {
    if (!root || root->parent()) return;
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    unlist(tree);
    for (auto* g : tree) {
        auto pos = std::find_if(objects_.begin(), objects_.end(), [g](auto& p) { return p.get() == g; });
        if (pos == objects_.end()) continue;
        other.objects_.push_back(std::move(*pos));
        objects_.erase(pos);
        g->setScene(&other);
        for (auto* b : g->behaviours()) other.registerBehaviour(b);
    }
}

}  // namespace rs
