// The bot: plays range and tournament levels as a good shot would and tells what happens.
#include <functional>
#include <ostream>

#include "cannon/cannon_level_controller.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/time.h"
#include "headless/cannon_bot.h"
#include "headless/runner.h"
#include "kit/weapon_selector.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
struct LevelOutcome {
    bool won = false;
    int score = 0;
    double seconds = 0;
};

bool panelShown(Engine& e, const char* name) {
    GameObject* g = e.scenes().active().find(name);
    return g && g->activeInHierarchy();
}

// Presses the shown result panel's Next as a finger would, so that a replay of the level holds
// the press; the controller's own call when there is no such button to press.
void pressNext(Runner& runner, const std::function<void()>& direct) {
    GameObject* next = runner.engine().scenes().active().find("LevelCompletePanel/Next");
    auto* rt = next && next->activeInHierarchy() ? next->getComponent<RectTransform>() : nullptr;
    if (!rt) {
        direct();
        return;
    }
    glm::vec2 p = rt->screenCenter();
    runner.queueInput([p] { Input::setPointer(p, true); });
    runner.queueInput([p] { Input::setPointer(p, false); }, 1);
    runner.frames(2);
}

// Starts a level as the menu does: the level keys, then the scene.
LevelOutcome playLevel(Runner& runner, GameModes mode, int level, std::ostream& out) {
    Engine& e = runner.engine();
    const PlayMode& play = playMode(mode);
    e.prefs().setInt(play.levelKey, level);
    e.prefs().setInt(keys::OpenSceneNumber, static_cast<int>(mode));
    e.prefs().setInt(keys::playerScore, 0);
    e.scenes().loadScene(play.scene);
    runner.frames(2);
    LevelOutcome result;
    double started = Time::time();
    for (int tick = 0; tick < 120 * 60; ++tick) {
        if (panelShown(e, "LevelCompletePanel")) {
            result.won = true;
            break;
        }
        if (panelShown(e, "LevelFailPanel")) break;
        // One aimed shot a second at the nearest bull's-eye, while rounds are left.
        if (tick % 60 == 30 && weaponselector::instance && weaponselector::instance->currentammo > 0)
            runner.shoot("15");
        runner.frames(1);
        if (runner.exceededTime() || Runner::gameQuit()) break;
    }
    result.score = e.prefs().getInt(keys::playerScore);
    result.seconds = Time::time() - started;
    out << (mode == GameModes::IndoorShooting ? "range" : "tournament") << " level " << level << ": "
        << (result.won ? "won" : "lost") << " with " << result.score << " points after "
        << static_cast<int>(result.seconds) << " s; coins " << e.prefs().getInt(keys::Score) << "\n";
    return result;
}

void leaveForMenu(Runner& runner, GameModes mode) {
    Engine& e = runner.engine();
    pressNext(runner, [mode] {
        if (mode == GameModes::IndoorShooting && GameMangerIndoor::Instance)
            GameMangerIndoor::Instance->NextLevelMainMenu();
        else if (mode == GameModes::TournamentShooting && GameManagerOutdoor::Instance)
            GameManagerOutdoor::Instance->NextLevelMainMenu();
    });
    for (int i = 0; i < 10 * 60 && e.scenes().active().name() != scenes::MainMenu; ++i) runner.frames(1);
}

// Both stands of a cannon level, then the way back to the menu; a careful aim (no noise).
bool playCannonLevel(Runner& runner, int level, std::ostream& out) {
    Engine& e = runner.engine();
    const char* unlockKey = playMode(GameModes::Cannon).unlockKey;
    e.prefs().setInt(unlockKey, std::max(level, e.prefs().getInt(unlockKey)));
    std::mt19937 rng(static_cast<uint32_t>(level));
    StandOutcome first = playCannonStand(runner, level, 0, {}, rng);
    out << "cannon level " << level << " first stand: " << (first.won ? "won" : "lost") << " with " << first.knocked
        << " down, " << first.ballsUsed << " balls, " << first.stars << " stars\n";
    if (!first.won || !TouchScreenTest::Instance) return false;
    pressNext(runner, [] { TouchScreenTest::Instance->Next(); });
    runner.frames(59);
    StandOutcome second = playOpenStand(runner, {}, rng);
    out << "cannon level " << level << " second stand: " << (second.won ? "won" : "lost") << " with " << second.knocked
        << " down, " << second.ballsUsed << " balls, " << second.stars << " stars; gems "
        << e.prefs().getInt(keys::Gems) << "\n";
    bool ok = second.won;
    if (!ok || !TouchScreenTest::Instance) return false;
    pressNext(runner, [] { TouchScreenTest::Instance->Next(); });
    for (int i = 0; i < 10 * 60 && e.scenes().active().name() != scenes::MainMenu; ++i) runner.frames(1);
    return e.scenes().active().name() == scenes::MainMenu;
}
}  // namespace

int runBot(Runner& runner, std::ostream& out, int rangeLevels, int tournamentLevels, int cannonLevels) {
    out << "bot: playing " << rangeLevels << " range, " << tournamentLevels << " tournament and " << cannonLevels
        << " cannon levels\n";
    // A run begins on the loading screen: let it hand over to the menu first, as a player would.
    Engine& e = runner.engine();
    for (int i = 0; i < 10 * 60 && e.scenes().active().name() == scenes::Loading; ++i) runner.frames(1);
    int won = 0;
    for (GameModes mode : {GameModes::IndoorShooting, GameModes::TournamentShooting})
        for (int level = 1; level <= (mode == GameModes::IndoorShooting ? rangeLevels : tournamentLevels); ++level) {
            LevelOutcome r = playLevel(runner, mode, level, out);
            if (r.won) {
                ++won;
                leaveForMenu(runner, mode);
            }
            if (runner.exceededTime() || Runner::gameQuit()) return kExitOk;
        }
    for (int level = 1; level <= cannonLevels && !runner.exceededTime(); ++level)
        won += playCannonLevel(runner, level, out);
    int all = rangeLevels + tournamentLevels + cannonLevels;
    out << "bot: won " << won << " of " << all << " levels\n";
    return won == all ? kExitOk : kExitExpectFailed;
}

}  // namespace rs
