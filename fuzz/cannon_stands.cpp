// The cannon stands and tables (data/cannon.json): any bytes parse to checked levels or to an error
// message, and every stand of every level of accepted data can be looked up.
#include <cstdint>
#include <string>

#include "cannon/cannon_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto levels = rs::CannonLevels::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!levels) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    size_t parts = 0;
    for (int level = 1; level <= rs::CannonLevels::kLevels; ++level)
        for (int stage = 0; stage < 2; ++stage) parts += levels->stand(level, stage).parts.size();
    return parts == SIZE_MAX;
}
