// A frame with the settings panel open while the music slider is dragged: every frame stores the
// three sliders and commits the store (a real file, as on a phone), and the mixer follows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "core/content.h"
#include "core/first_run.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "headless/runner.h"
#include "scenes/scene_parts.h"
#include "scenes/settings_panel.h"

namespace {

void BM_SettingsPanelDragFrame(benchmark::State& state) {
    rs::Log::setEcho(false);
    std::string err;
    if (auto c = rs::Content::load(rs::Content::defaultPath(), err)) rs::Content::set(*c);
    auto path = std::filesystem::temp_directory_path() / "ringshot_settings_bench.db";
    std::filesystem::remove(path);
    std::ostringstream out;
    rs::RunnerOptions o;
    o.prefs = path.string();
    {
        rs::Runner runner(o, out);
        runner.boot();
        rs::applyFirstRunSettings();
        rs::GameObject* panel = nullptr;
        runner.engine().scenes().registerBuilder("SettingsBench", [&panel](rs::Scene& scene) {
            panel = rs::buildSettingsPanel(scene, rs::parts::uiRoot(scene, "Canvas"), nullptr);
        });
        runner.engine().scenes().openNow("SettingsBench");
        panel->setActive(true);
        rs::Slider* music = panel->find("MusicSlider")->getComponent<rs::Slider>();
        long n = 0;
        for (auto _ : state) {
            music->setValue(static_cast<float>(n++ % 100) / 100.f);  // a new value every frame
            runner.frames(1);
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(BM_SettingsPanelDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
