/*
 * Swaps the active scene through a single pending load, which advanceLoads moves on by one step
 * per call, while the persistent scene stays up across swaps. loadScene and loadAsync only queue;
 * teardown and building happen in openNow, reached once progress is 0.9 and activation is allowed.
 * A further valid request before that takes the pending slot, and the earlier operation stops
 * advancing.
 */
#include "engine/scene_manager.h"

#include "engine/log.h"

namespace rs {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

void SceneManager::registerBuilder(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::loadScene(const std::string& name) {
    auto op = loadAsync(name);
    // Starting at 0.9 skips the climb, so the next advanceLoads can already open the scene.
    op->progress = 0.9f;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!hasBuilder(name)) {
        Log::error("scene \"" + name + "\" does not exist; load ignored");
        return op;  // never completes, as a failed load would not
    }
    pending_ = op;
    return op;
}

void SceneManager::advanceLoads() {
    if (!pending_) return;
    auto op = pending_;
    if (op->progress < 0.9f) {
        // From 0 the climb goes 0.3, 0.6, 0.9 in three calls, and the fourth call opens the scene.
        op->progress = std::min(0.9f, op->progress + 0.3f);
        return;
    }
    if (!op->allowSceneActivation) return;
    // The slot is emptied first, so that a load requested while the scene is being built stays
    // pending; the local op keeps this one alive.
    pending_.reset();
    openNow(op->sceneName);
    op->progress = 1.f;
    op->isDone = true;
}

bool SceneManager::openNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::error("scene \"" + name + "\" does not exist");
        return false;
    }
    if (onOpen) onOpen(active_->name(), name);
    active_->teardown();
    active_ = std::make_unique<Scene>(name);
    active_->beginBuild();
    it->second(*active_);
    active_->endBuild();
    return true;
}

void SceneManager::dontDestroyOnLoad(GameObject* root) {
    if (!root || root->scene() == persistent_.get()) return;
    if (root->parent()) {
        Log::warning("dontDestroyOnLoad only works on root objects: " + root->name);
        return;
    }
    root->scene()->moveRootTo(root, *persistent_);
}

GameObject* SceneManager::find(const std::string& pathOrName) const {
    if (GameObject* g = active_->find(pathOrName)) return g;
    return persistent_->find(pathOrName);
}

void SceneManager::teardownAll() {
    pending_.reset();
    active_->teardown();
    persistent_->teardown();
}

}  // namespace rs
