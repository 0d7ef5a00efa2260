// A replay file (replays/*.rsreplay, `--replay FILE`): any bytes decode to a replay within its
// limits or to a one-line reason; what decodes encodes again to bytes that decode the same.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/replay_file.h"

namespace {

bool withinLimits(const rs::Replay& r) {
    auto callOk = [](const rs::InputCall& c) {
        return static_cast<uint8_t>(c.kind) < rs::InputCall::kKinds && std::isfinite(c.x) && std::isfinite(c.y) &&
               std::fabs(c.x) <= rs::Replay::kMaxInput && std::fabs(c.y) <= rs::Replay::kMaxInput;
    };
    for (const auto& c : r.start)
        if (!callOk(c)) return false;
    for (const auto& f : r.frames) {
        if (f.repeat == 0 || !(f.dt >= 0.f && f.dt <= rs::Replay::kMaxDt)) return false;
        if (f.calls.size() > rs::Replay::kMaxCallsPerFrame || (f.repeat > 1 && !f.calls.empty())) return false;
        for (const auto& c : f.calls)
            if (!callOk(c)) return false;
    }
    return rs::frameTotal(r) <= rs::Replay::kMaxFrames && std::isfinite(r.time) && std::isfinite(r.physicsCarry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto r = rs::decodeReplay(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!r) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, saying why
        return 0;
    }
    if (!withinLimits(*r)) __builtin_trap();
    std::string again;
    auto back = rs::decodeReplay(rs::encodeReplay(*r), again);
    if (!back || back->frames != r->frames || back->start != r->start || back->world != r->world ||
        back->prefs.size() != r->prefs.size())
        __builtin_trap();
    return 0;
}
