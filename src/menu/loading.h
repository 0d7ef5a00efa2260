// The first scene's controller: fills its bar on real time while the menu loads behind it, and
// hands over once both are far enough (behind a start button when the remote switch asks).
#pragma once
#include <memory>
#include <string>

#include "core/scene_names.h"
#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"

namespace rs {

class Loading : public Behaviour {
public:
    static void bind(ClassBinder<Loading>& b);

    std::string sceneName = scenes::MainMenu;
    Ref<Image> loadingBar;
    float FillbarSpeed = 3.f;  // seconds of real time from empty to full
    Ref<GameObject> loadingObj;
    Ref<GameObject> startBtn;
    Ref<GameObject> bannerAdBar;
    std::shared_ptr<AsyncOperation> asyncOperation;
    bool isGameStarted = false;

    void start() override;
    void update() override;
    // The start button.
    void StartGame();

private:
    Routine LoadingScreen(std::string level);
    bool barFull() const;
};

}  // namespace rs
