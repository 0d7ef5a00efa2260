// On the level-selection panel: half a second after the panel first shows, the level lists
// scroll to the level played last.
#pragma once
#include <vector>

#include "engine/behaviour.h"
#include "engine/bindings.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace rs {

class OnLevelSelectGame : public Behaviour {
public:
    static void bind(ClassBinder<OnLevelSelectGame>& b);

    static Ref<OnLevelSelectGame> instance;

    // 0 the cannon list, 1 the range list, 2 the tournament list (the last two may be one bar).
    std::vector<Ref<Scrollbar>> ScroolBars;

    void start() override;
    void onDestroy() override;

    void OnEnableLevelSelection();
    void OnEnableLevelSelection1();
    void OnEnableLevelSelection2();

private:
    void place(size_t bar, float value);
};

}  // namespace rs
