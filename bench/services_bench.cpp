// A range level's frame with every service running (online: remote values fetched, three
// networks started, banners up, Unity Ads' load attempts repeating) against the same frame with
// the services' face alone (offline: nothing starts). Side by side, the ratio is the cost. The third
// runs after a storm of 400 returns of the link before the remote values came: it should cost what
// the second does.
#include <benchmark/benchmark.h>

#include <sstream>

#include "ads/services.h"
#include "core/content.h"
#include "core/keys.h"
#include "engine/log.h"
#include "headless/runner.h"

namespace {

enum class Net { Offline, Online, AfterStorm };

template <Net Kind>
void BM_RangeFrameServices(benchmark::State& state) {
    rs::Log::setEcho(false);
    std::string err;
    if (auto c = rs::Content::load(rs::Content::defaultPath(), err)) rs::Content::set(*c);
    std::ostringstream out;
    rs::RunnerOptions o;
    o.start = "IndoorShooting";
    o.level = 1;
    rs::Runner runner(o, out);
    runner.boot();
    if (Kind != Net::Offline) {
        rs::services::setNet(true);
        std::string e;
        rs::services::setWorld("remote.values.Adaptive_Ad", "true", e);
        rs::services::setWorld("remote.values.NewMediumRectBannerF", "true", e);
    }
    runner.openStartScene();
    if (Kind == Net::AfterStorm) {
        std::string e;
        rs::services::setWorld("remote.fetch", "pending", e);
        for (int i = 0; i < 400; ++i) {
            rs::services::setNet(false);
            runner.frames(1);
            rs::services::setNet(true);
            runner.frames(1);
        }
        rs::services::setWorld("remote.fetch", "success", e);
        rs::services::setNet(false);
        runner.frames(1);
        rs::services::setNet(true);
    }
    runner.frames(300);  // everything that starts has started
    long n = 0;
    for (auto _ : state) {
        runner.frames(1);
        if (++n % 3000 == 0) {
            state.PauseTiming();
            rs::Log::clear();
            runner.engine().scenes().openNow("IndoorShooting");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RangeFrameServices<Net::Offline>)->Name("BM_RangeFrame/service_face_alone")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeFrameServices<Net::Online>)
    ->Name("BM_RangeFrame/every_service_running")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeFrameServices<Net::AfterStorm>)
    ->Name("BM_RangeFrame/after_reconnect_storm")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
