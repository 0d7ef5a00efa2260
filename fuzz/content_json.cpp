// The content file (data/content.json): any bytes parse to checked content or to an error message.
#include <cstdint>
#include <string>

#include "core/content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto content = rs::Content::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!content && error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
}
