// The script command `service PATH VALUE`: each input line is what follows "service " on a script
// line, split into words as the runner splits it, and applied to the world in turn. A change lands
// in the world's shape or is refused with a message, leaving the world as it was.
#include <cstdint>
#include <string>

#include "ads/services.h"
#include "headless/script.h"
#include "platform/service_world.h"
#include "world_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = rs::ServiceWorld::get();
    world.reset(true);
    std::string input(reinterpret_cast<const char*>(data), size), source;
    for (size_t start = 0, lines = 0; start <= input.size() && lines < 8; ++lines) {
        size_t eol = input.find('\n', start);
        source += "service " + input.substr(start, eol == std::string::npos ? std::string::npos : eol - start) + "\n";
        if (eol == std::string::npos) break;
        start = eol + 1;
    }
    for (const rs::ScriptLine& line : rs::parseScript(source)) {
        if (line.words.size() < 3) continue;         // the runner's word count refuses it first
        const nlohmann::json before = world.at("");  // the whole world
        std::string error;
        if (!rs::services::setWorld(line.words[1], line.rest(2), error)) {
            if (error.empty()) __builtin_trap();
            if (world.at("") != before) __builtin_trap();  // a refused change changes nothing
        }
    }
    fuzzcheck::checkWorld(world);
    return 0;
}
