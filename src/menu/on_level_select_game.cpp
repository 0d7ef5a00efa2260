/*
 * Moves each level list's scroll bar to a fixed position chosen by the level number stored for
 * that list. start() publishes the instance and queues one delayed call per list; each call reads
 * its own key and passes a bar index and a value to place(), which checks that the bar exists. For
 * a level of 10 or lower the bar is left alone.
 */
#include "menu/on_level_select_game.h"

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace rs {

Ref<OnLevelSelectGame> OnLevelSelectGame::instance;

void OnLevelSelectGame::start() {
    instance = this;
    invoke("OnEnableLevelSelection", 0.5f, [this] { OnEnableLevelSelection(); });
    invoke("OnEnableLevelSelection1", 0.5f, [this] { OnEnableLevelSelection1(); });
    invoke("OnEnableLevelSelection2", 0.5f, [this] { OnEnableLevelSelection2(); });
}

void OnLevelSelectGame::onDestroy() {
    // A newer object may hold the slot by now, so it is cleared only by its current holder.
    if (instance.get() == this) instance.reset();
}

void OnLevelSelectGame::place(size_t bar, float value) {
    if (bar < ScroolBars.size() && ScroolBars[bar])
        ScroolBars[bar]->setValue(value);
    else
        Log::warnOnce("level-select-bar-" + std::to_string(bar),
                      gameObject()->name + ": no scroll bar " + std::to_string(bar));
}

void OnLevelSelectGame::OnEnableLevelSelection() {
    // Level 15 gives 0.5 and level 21 gives 0.98.
    int level = Prefs::getInt(keys::Level);
    if (level >= 11 && level <= 20)
        place(0, 0.5f);
    else if (level > 20)
        place(0, 0.98f);
}

void OnLevelSelectGame::OnEnableLevelSelection1() {
    if (Prefs::getInt(keys::Level1) > 10) place(1, 0.96f);
}

void OnLevelSelectGame::OnEnableLevelSelection2() {
    if (Prefs::getInt(keys::Level2) > 10) place(2, 0.96f);
}

void OnLevelSelectGame::bind(ClassBinder<OnLevelSelectGame>& b) {
    b.instance(&instance)
        .op("OnEnableLevelSelection", &OnLevelSelectGame::OnEnableLevelSelection)
        .op("OnEnableLevelSelection1", &OnLevelSelectGame::OnEnableLevelSelection1)
        .op("OnEnableLevelSelection2", &OnLevelSelectGame::OnEnableLevelSelection2);
}

}  // namespace rs
