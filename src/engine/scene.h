// A scene owns a tree of game objects and runs their lifecycle steps in creation order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

namespace rs {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // A path from a root ("PausePanel/Resume"), else the first object of that name, active or not.
    GameObject* find(const std::string& pathOrName) const;
    GameObject* findWithTag(const std::string& tag) const;  // active objects only
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Takes effect at the end of the frame (or after `delay` seconds of game time).
    void destroy(GameObject* obj, float delay = 0.f);

    // While building (a scene builder, a prefab) awake and onEnable wait for endBuild,
    // so that a behaviour's awake sees every field the builder set.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    bool building() const { return buildDepth_ > 0; }
    void deferAwake(Behaviour* b) { pendingAwake_.emplace_back(b); }

    // Frame steps.
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void flushDestroyed();
    void teardown();

    // Engine bookkeeping.
    void registerBehaviour(Behaviour* b);
    void listStart(Behaviour* b);  // awoken, so it may start
    void moveRootTo(GameObject* root, Scene& other);

private:
    void destroyNow(GameObject* obj);
    void collectTree(GameObject* obj, std::vector<GameObject*>& out);
    // Empties the slots of the tree's behaviours in every step's list (they close up at the end of the frame).
    void unlist(const std::vector<GameObject*>& tree);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours each step may reach, in the order they came to this scene: the awoken ones not
    // started yet, and the started ones not known to lack update or lateUpdate. A slot empties
    // (nullptr, keeping its order) when its behaviour goes or turns out to lack the step; the lists
    // close up at the end of the frame.
    struct Listed {
        unsigned long long order;
        Behaviour* b;
    };
    static void insertInOrder(std::vector<Listed>& list, Behaviour* b);
    std::vector<Listed> starts_;
    std::vector<Listed> updates_;
    std::vector<Listed> lateUpdates_;
    unsigned long long nextOrder_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    struct Timed {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<Timed> timedDestroy_;
    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingAwake_;
    bool tearingDown_ = false;
};

}  // namespace rs
