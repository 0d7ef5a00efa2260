// Frame cost of a range level played by the bot, and the cost of building the scenes.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/keys.h"
#include "core/play_mode.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game_boot.h"
#include "headless/runner.h"
#include "scenes/scenes.h"

namespace {

using rs::testing_support::bootTestGame;

// The game booted into `scene`, or the benchmark skipped with the reason.
std::unique_ptr<rs::Runner> boot(benchmark::State& state, std::ostream& out, const rs::testing_support::BootDef& def) {
    auto game = bootTestGame(out, def);
    if (!game.ok) state.SkipWithError(("the game did not boot into " + def.scene).c_str());
    return std::move(game.runner);
}

// Stores what the menu stores for a level of the mode.
void handOver(rs::PrefsStore& p, rs::GameModes mode, int level) {
    p.setInt(rs::playMode(mode).levelKey, level);
    p.setInt(rs::keys::OpenSceneNumber, static_cast<int>(mode));
}

bool shown(rs::Runner& r, const char* name) {
    rs::GameObject* g = r.engine().scenes().active().find(name);
    return g && g->activeInHierarchy();
}

// One iteration plays range level 1 from the first frame to the complete panel: a shot every
// half second at the bull's-eye. The scene build is outside the timing; the counters count every
// frame run, the shots' own too.
void BM_BotPlaysRangeLevel(benchmark::State& state) {
    std::ostringstream out;
    const char* scene = rs::playMode(rs::GameModes::IndoorShooting).scene;
    auto booted = boot(state, out, {.scene = scene, .seed = [](rs::PrefsStore& p) {
                                        handOver(p, rs::GameModes::IndoorShooting, 1);
                                        p.setInt(rs::keys::gun, 1);
                                    }});
    rs::Runner& runner = *booted;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runner.engine().scenes().openNow(scene);
        rs::Log::clear();
        state.ResumeTiming();
        const long first = runner.framesRun();
        for (int f = 0; f < 60 * 60 && !shown(runner, "LevelCompletePanel"); ++f) {
            if (f % 30 == 15) runner.shoot("15");  // holds the press over its own frames
            runner.frames(1);
        }
        frames += runner.framesRun() - first;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotPlaysRangeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames with nothing but the clock running: the floor of a level frame.
void BM_IdleRangeFrame(benchmark::State& state) {
    std::ostringstream out;
    const char* scene = rs::playMode(rs::GameModes::IndoorShooting).scene;
    auto booted = boot(
        state, out, {.scene = scene, .seed = [](rs::PrefsStore& p) { handOver(p, rs::GameModes::IndoorShooting, 1); }});
    rs::Runner& runner = *booted;
    long n = 0;
    for (auto _ : state) {
        runner.frames(1);
        if (++n % 3000 == 0) {
            state.PauseTiming();
            runner.engine().scenes().openNow(scene);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_IdleRangeFrame)->Unit(benchmark::kMicrosecond);

template <bool Tournament>
void BM_BuildShootingScene(benchmark::State& state) {
    std::ostringstream out;
    constexpr rs::GameModes mode = Tournament ? rs::GameModes::TournamentShooting : rs::GameModes::IndoorShooting;
    const char* scene = rs::playMode(mode).scene;
    auto booted = boot(state, out, {.scene = "MainMenu", .seed = [](rs::PrefsStore& p) { handOver(p, mode, 4); }});
    rs::Runner& runner = *booted;
    for (auto _ : state) {
        // Build and the first frame, which places the level's layout.
        runner.engine().scenes().openNow(scene);
        runner.frames(1);
    }
}
BENCHMARK(BM_BuildShootingScene<false>)
    ->Name("BM_BuildRangeScene")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildShootingScene<true>)
    ->Name("BM_BuildTournamentScene")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The menu scene: its build and its first frame (start-up: balances, first-run settings, both shops).
void BM_BuildMenuScene(benchmark::State& state) {
    std::ostringstream out;
    auto booted = boot(state, out, {.scene = "MainMenu"});
    rs::Runner& runner = *booted;
    for (auto _ : state) {
        runner.engine().scenes().openNow("MainMenu");
        runner.frames(1);
    }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The cannon scene at level 4: its build and its first frame (the stand of the level placed).
void BM_BuildCannonScene(benchmark::State& state) {
    std::ostringstream out;
    const char* scene = rs::playMode(rs::GameModes::Cannon).scene;
    auto booted = boot(state, out,
                       {.scene = "MainMenu", .seed = [](rs::PrefsStore& p) { handOver(p, rs::GameModes::Cannon, 4); }});
    rs::Runner& runner = *booted;
    for (auto _ : state) {
        runner.engine().scenes().openNow(scene);
        runner.frames(1);
    }
    if (runner.engine().scenes().active().name() != scene) state.SkipWithError("the cannon scene did not stay open");
}
BENCHMARK(BM_BuildCannonScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first scene, opened again over the long-lived services it made the first time (the new
// copies give way to them, as on every later visit).
void BM_BuildLoadingScene(benchmark::State& state) {
    std::ostringstream out;
    auto booted = boot(state, out, {.scene = "Loading"});
    rs::Runner& runner = *booted;
    for (auto _ : state) {
        runner.engine().scenes().openNow("Loading");
        runner.frames(1);
    }
    if (runner.engine().scenes().active().name() != "Loading") state.SkipWithError("the loading scene moved on");
}
BENCHMARK(BM_BuildLoadingScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
