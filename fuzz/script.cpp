// Scenario scripts run for real on an in-memory store: the command table's argument checks and
// what each command does to the game (script_parse covers the parser alone, much faster). A first
// line "# start: SCENE" picks the scene, as in tests/scenarios/.
#include <cstdint>
#include <sstream>
#include <string>

#include "core/content.h"
#include "engine/log.h"
#include "headless/runner.h"
#include "headless/script.h"

namespace {

bool contentLoaded() {
    std::string error;
    auto content = rs::Content::load(rs::Content::defaultPath(), error);
    if (!content) return false;
    rs::Content::set(*content);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = contentLoaded();
    if (!ready) __builtin_trap();
    std::string source(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!rs::withinBounds(source, rs::kScriptBounds, error)) return 0;  // the runner refuses it unread (script_parse)
    rs::RunnerOptions options;
    const std::string startTag = "# start: ";
    if (source.starts_with(startTag))
        options.start = source.substr(startTag.size(), source.find('\n') - startTag.size());
    // Half a second of game time: enough to reach every command (a click, a shot), short enough for
    // many runs; most of a run's cost is the boot and the frames, not the input.
    options.maxSeconds = 0.5;
    std::vector<rs::ScriptLine> lines;
    for (auto& line : rs::parseScript(source))
        if (line.words[0] != "dump") lines.push_back(std::move(line));  // the one command that writes files
    rs::Log::setEcho(false);
    std::ostringstream out;
    {
        rs::Runner runner(options, out);
        (void)runner.runScript(lines);
    }
    rs::Log::clear();
    return 0;
}
