// Frame cost of a range level played by the bot, and the cost of building the shooting scenes.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/content.h"
#include "core/keys.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "scenes/boot.h"
#include "scenes/scenes.h"

namespace {

void loadContent() {
    std::string err;
    auto c = rs::Content::load(rs::Content::defaultPath(), err);
    if (c) rs::Content::set(*c);
}

bool shown(rs::Runner& r, const char* name) {
    rs::GameObject* g = r.engine().scenes().active().find(name);
    return g && g->activeInHierarchy();
}

// One iteration plays range level 1 from the first frame to the complete panel: a shot every
// half second at the bull's-eye. The scene build is outside the timing.
void BM_BotPlaysRangeLevel(benchmark::State& state) {
    rs::Log::setEcho(false);
    loadContent();
    std::ostringstream out;
    rs::RunnerOptions o;
    rs::Runner runner(o, out);
    runner.boot();
    runner.engine().prefs().setInt(rs::keys::Level1, 1);
    runner.engine().prefs().setInt(rs::keys::OpenSceneNumber, 1);
    runner.engine().prefs().setInt(rs::keys::gun, 1);
    rs::bootGame(runner.engine(), "IndoorShooting");
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runner.engine().scenes().openNow("IndoorShooting");
        rs::Log::clear();
        state.ResumeTiming();
        for (int f = 0; f < 60 * 60 && !shown(runner, "LevelCompletePanel"); ++f) {
            if (f % 30 == 15) runner.shoot("15");
            runner.frames(1);
            ++frames;
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotPlaysRangeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames with nothing but the clock running: the floor of a level frame.
void BM_IdleRangeFrame(benchmark::State& state) {
    rs::Log::setEcho(false);
    loadContent();
    std::ostringstream out;
    rs::Runner runner(rs::RunnerOptions{}, out);
    runner.boot();
    runner.engine().prefs().setInt(rs::keys::Level1, 1);
    runner.engine().prefs().setInt(rs::keys::OpenSceneNumber, 1);
    rs::bootGame(runner.engine(), "IndoorShooting");
    long n = 0;
    for (auto _ : state) {
        runner.frames(1);
        if (++n % 3000 == 0) {
            state.PauseTiming();
            runner.engine().scenes().openNow("IndoorShooting");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_IdleRangeFrame)->Unit(benchmark::kMicrosecond);

template <bool Tournament>
void BM_BuildShootingScene(benchmark::State& state) {
    rs::Log::setEcho(false);
    loadContent();
    std::ostringstream out;
    rs::Runner runner(rs::RunnerOptions{}, out);
    runner.boot();
    runner.engine().prefs().setInt(Tournament ? rs::keys::Level2 : rs::keys::Level1, 4);
    runner.engine().prefs().setInt(rs::keys::OpenSceneNumber, Tournament ? 2 : 1);
    rs::bootGame(runner.engine(), "MainMenu");
    for (auto _ : state) {
        // Build and the first frame, which places the level's layout.
        runner.engine().scenes().openNow(Tournament ? "OutdoorShooting" : "IndoorShooting");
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
    rs::Log::setEcho(false);
    loadContent();
    std::ostringstream out;
    rs::Runner runner(rs::RunnerOptions{}, out);
    runner.boot();
    rs::bootGame(runner.engine(), "MainMenu");
    for (auto _ : state) {
        runner.engine().scenes().openNow("MainMenu");
        runner.frames(1);
    }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
