/*
 * Times a PrefsStore commit of three changed values against a real file in a fresh temporary
 * directory. Forty string settings are written and committed before the timing loop, so the loop
 * works on a store that already has content. The store lives in an inner scope, which closes it
 * before the directory is removed.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {

// A frame that changed three preferences, against a file-backed store of realistic size.
void BM_StoreCommitChangedFrame(benchmark::State& state) {
    rs::Log::setEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "store_bench_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temp dir");
        return;
    }
    const std::filesystem::path dir = tmpl;
    {
        rs::PrefsStore store((dir / "prefs.db").string());
        for (int k = 0; k < 40; ++k) store.setString("setting." + std::to_string(k), "value " + std::to_string(k));
        store.commit();

        int i = 0;
        for (auto _ : state) {
            // Counting up gives every commit something to write: pass 1 stores 1, 0.001 and
            // "range", pass 2 stores 2, 0.002 and "menu".
            ++i;
            store.setInt("stats.shots", i);
            store.setFloat("audio.volume", static_cast<float>(i) * 0.001f);
            store.setString("player.lastScene", i & 1 ? "range" : "menu");
            store.commit();
        }
        if (store.dirty()) state.SkipWithError("commit failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StoreCommitChangedFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
