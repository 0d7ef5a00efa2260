// The service world file (data/services.json, --services FILE): any bytes load as a checked world
// laid over the defaults, or are refused whole with a message.
#include <cstdint>
#include <string>

#include "platform/service_world.h"
#include "world_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = rs::ServiceWorld::get();
    world.reset(true);
    std::string error;
    if (!world.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error)) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        // Refused whole: the defaults stand.
        if (world.at("admob.rewarded.latency") != 1.0) __builtin_trap();
    }
    fuzzcheck::checkWorld(world);
    return 0;
}
