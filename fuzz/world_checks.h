// What every service world must hold after a load or a set, whatever came in: each value the
// clients read has its default's kind, and every latency and duration is within the clock's bound.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/service_world.h"

namespace fuzzcheck {

inline void checkLeaves(const rs::ServiceWorld& world, const nlohmann::json& shape, const std::string& where) {
    for (auto& [key, want] : shape.items()) {
        const std::string path = where.empty() ? key : where + "." + key;
        if (path == "remote.values") continue;  // the server's: any keys, any kinds
        if (want.is_object()) {
            checkLeaves(world, want, path);
            continue;
        }
        const nlohmann::json got = world.at(path);
        if (got.type() != want.type() && !(want.is_number() && got.is_number())) __builtin_trap();
        if (want.is_number() && !(world.seconds(path) >= 0 && world.seconds(path) <= rs::ServiceWorld::kMaxSeconds))
            __builtin_trap();
    }
}

inline void checkWorld(const rs::ServiceWorld& world) {
    checkLeaves(world, rs::ServiceWorld::defaults(), "");
    if (!world.at("remote.values").is_object()) __builtin_trap();
    for (const char* network : {"admob", "unity", "audience"})
        for (const char* format : {"interstitial", "rewarded", "banner"}) (void)world.hasFormat(network, format);
}

}  // namespace fuzzcheck
