// Scenario scripts: the parser and the command table's argument checks, run for real on an
// in-memory store. A first line "# start: SCENE" picks the scene, as in tests/scenarios/.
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
    rs::RunnerOptions options;
    const std::string startTag = "# start: ";
    if (source.starts_with(startTag)) options.start = source.substr(startTag.size(), source.find('\n') - startTag.size());
    // A second of game time: enough to reach every command, short enough for many runs.
    options.maxSeconds = 1;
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
