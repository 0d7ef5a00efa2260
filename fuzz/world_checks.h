// What every service world must hold after a load or a set, whatever came in: each value the
// clients read has its default's kind, and every latency and duration is within the clock's bound.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/service_world.h"

namespace fuzzcheck {

inline void checkLeaves(const nlohmann::json& world, const nlohmann::json& shape, bool inRemote) {
    for (auto& [key, want] : shape.items()) {
        if (inRemote && key == "values") continue;  // the server's: any keys, any kinds
        auto it = world.find(key);
        if (it == world.end()) __builtin_trap();  // the defaults fill every gap
        if (want.is_object()) {
            if (!it->is_object()) __builtin_trap();
            checkLeaves(*it, want, key == "remote");
            continue;
        }
        if (it->type() != want.type() && !(want.is_number() && it->is_number())) __builtin_trap();
        if (want.is_number() && !(it->get<double>() >= 0 && it->get<double>() <= rs::ServiceWorld::kMaxSeconds))
            __builtin_trap();
    }
}

inline void checkWorld(const rs::ServiceWorld& world) {
    static const nlohmann::json shape = rs::ServiceWorld::defaults();
    const nlohmann::json now = world.at("");
    checkLeaves(now, shape, false);
    if (!now["remote"]["values"].is_object()) __builtin_trap();
}

}  // namespace fuzzcheck
