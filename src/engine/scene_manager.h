// Scene builders by name, the active scene, the persistent scene and background loads.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene.h"

namespace rs {

// A background load: progress climbs to 0.9 and holds there until activation is allowed.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    void registerBuilder(const std::string& name, Builder builder);
    bool hasBuilder(const std::string& name) const { return builders_.count(name) > 0; }

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // Replaces the active scene at the next frame's activation step.
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadAsync(const std::string& name);
    // Frame step 2.
    void advanceLoads();
    // Builds `name` now, replacing the active scene (start-up and tests).
    bool openNow(const std::string& name);
    void dontDestroyOnLoad(GameObject* root);
    // Searches the active scene, then the persistent one.
    GameObject* find(const std::string& pathOrName) const;
    void teardownAll();
    // Called as a scene is about to be opened, while the one it replaces still stands.
    std::function<void(const std::string& leaving, const std::string& opening)> onOpen;

private:
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::shared_ptr<AsyncOperation> pending_;
};

}  // namespace rs
