// Frame cost of the desktop client in every scene at 1920x1080: the first loading screen, the
// main menu (and its cannon shop opening), range and tournament level 1 and cannon level 3 (a
// stand in play), drawn (and waited for) every frame, against the same frames' game update alone.
// The world's scale is the game's own: on a software rasteriser it follows the frame time as a
// player's does (`scale` is where it settled, `mean_scale` its mean over the frames). The frames
// come back to back, unpaced; an idle menu's frames, the same as the one on screen, are not drawn
// again, as in the game (the cannon shop's opening is drawn). Needs a display; run it as
//   XVFB_SCREEN=1920x1080x24 tests/client/xvfb.sh env LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/ringshot_client_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "client/client.h"
#include "core/content.h"
#include "core/keys.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "headless/cannon_aim.h"
#include "headless/runner.h"

namespace {

constexpr int kFrames = 600;  // ten seconds of game

enum class Screen { Loading, Menu, Range, Tournament, Cannon, CannonShop };

std::unique_ptr<rs::Runner> startLevel(std::ostream& out, Screen screen) {
    rs::Log::setEcho(false);
    std::string err;
    if (auto c = rs::Content::load(rs::Content::defaultPath(), err)) rs::Content::set(*c);
    rs::RunnerOptions o;
    switch (screen) {
        case Screen::Loading: o.start = ""; break;  // the first scene, as a start shows it
        case Screen::Menu:
        case Screen::CannonShop: o.start = "MainMenu"; break;
        case Screen::Range: o.start = "IndoorShooting"; break;
        case Screen::Tournament: o.start = "OutdoorShooting"; break;
        case Screen::Cannon: o.start = "CanonShooting"; break;
    }
    o.level = screen == Screen::Cannon ? 3 : 1;
    auto runner = std::make_unique<rs::Runner>(o, out);
    runner->boot();
    runner->openStartScene();
    if (screen == Screen::Menu || screen == Screen::Loading) return runner;  // as they open
    if (screen == Screen::CannonShop) {
        // The shop opening on the first frame: its pictures are made then, and the page slides in.
        if (rs::GameObject* shop = runner->engine().scenes().active().find("CannonShopPage")) shop->setActive(true);
        return runner;
    }
    if (screen == Screen::Cannon) {
        // Two balls at the stand, as a player taps it.
        for (size_t at : {60u, 180u})
            runner->queueInput(
                [r = runner.get()] {
                    if (auto p = rs::screenPointOfNearest(r->engine().scenes(), "Target"))
                        rs::Input::setPointer(*p, true);
                },
                at);
        for (size_t at : {61u, 181u})
            runner->queueInput([] { rs::Input::setPointer(rs::Input::pointerPosition(), false); }, at);
        return runner;
    }
    // The same frames every run: two presses of the fire area, held 0.4 s, so shots, marks,
    // the hit badge and the hit list all show up.
    if (rs::GameObject* area = runner->engine().scenes().active().find("HUD/FireArea"))
        if (auto* rt = area->getComponent<rs::RectTransform>()) {
            glm::vec2 finger = rt->screenCenter();
            for (size_t at : {60u, 180u}) {
                runner->queueInput([finger] { rs::Input::setPointer(finger, true); }, at);
                runner->queueInput([finger] { rs::Input::setPointer(finger, false); }, at + 24);
            }
        }
    return runner;
}

// CPU seconds of every thread in the process: a software rasteriser's work as well as ours, and
// far steadier than the wall clock on a shared machine.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

void run(benchmark::State& state, Screen screen, bool draw) {
    std::ostringstream out;
    rs::Client client;
    if (draw) {
        std::string error;
        rs::ClientOptions co;
        co.vsync = false;
        co.width = 1920;  // the reference size the frame budget is set for
        co.height = 1080;
        if (!client.open(co, error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
    }
    std::unique_ptr<rs::Runner> runner;
    auto begin = [&] {
        runner.reset();
        runner = startLevel(out, screen);
        if (draw)
            runner->setFrontEnd({[&client] { client.pollInput(); },
                                 [&client, &runner] {
                                     client.render(runner->engine());
                                     client.finishGpu();  // count the drawing, not just its queueing
                                 }});
    };
    begin();
    std::vector<double> ms;
    ms.reserve(kFrames);
    double scales = 0.0;
    double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        // The loading screen hands over to the menu after a few seconds: start again to keep measuring it.
        if (screen == Screen::Loading && runner->engine().scenes().active().name() != "Loading") begin();
        auto t0 = std::chrono::steady_clock::now();
        runner->frames(1);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        scales += draw ? client.worldScale() : 0.0;
    }
    report(state, ms);
    if (draw) {
        state.counters["scale"] = client.worldScale();
        state.counters["mean_scale"] = scales / static_cast<double>(std::max<size_t>(1, ms.size()));
    }
    state.counters["all_threads_cpu_ms"] =
        (processCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(std::max<size_t>(1, ms.size()));
    // The level frames measured include shots that score.
    if (screen == Screen::Range || screen == Screen::Tournament)
        state.counters["score"] = runner->engine().prefs().getInt(rs::keys::playerScore);
}

// Start-up: from opening the window (GL context, shaders, textures made from noise) through the
// game's boot to the first frame of the first scene drawn and finished.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::ostringstream out;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rs::Client client;
        std::string error;
        rs::ClientOptions co;
        co.vsync = false;
        co.width = 1920;
        co.height = 1080;
        if (!client.open(co, error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        auto runner = startLevel(out, Screen::Loading);
        runner->setFrontEnd({[&client] { client.pollInput(); },
                             [&client, &runner] {
                                 client.render(runner->engine());
                                 client.finishGpu();
                             }});
        runner->frames(1);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    report(state, ms);
}

void BM_ClientFrame_Loading(benchmark::State& s) { run(s, Screen::Loading, true); }
void BM_ClientFrame_Menu(benchmark::State& s) { run(s, Screen::Menu, true); }
void BM_ClientFrame_Range(benchmark::State& s) { run(s, Screen::Range, true); }
void BM_ClientFrame_Tournament(benchmark::State& s) { run(s, Screen::Tournament, true); }
void BM_ClientFrame_Cannon(benchmark::State& s) { run(s, Screen::Cannon, true); }
void BM_ClientFrame_CannonShop(benchmark::State& s) { run(s, Screen::CannonShop, true); }
void BM_UpdateOnly_Loading(benchmark::State& s) { run(s, Screen::Loading, false); }
void BM_UpdateOnly_Menu(benchmark::State& s) { run(s, Screen::Menu, false); }
void BM_UpdateOnly_Range(benchmark::State& s) { run(s, Screen::Range, false); }
void BM_UpdateOnly_Tournament(benchmark::State& s) { run(s, Screen::Tournament, false); }
void BM_UpdateOnly_Cannon(benchmark::State& s) { run(s, Screen::Cannon, false); }

BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_Loading)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_Menu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_Range)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_Tournament)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_Cannon)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFrame_CannonShop)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOnly_Loading)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly_Menu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly_Range)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly_Tournament)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateOnly_Cannon)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
