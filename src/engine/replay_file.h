// A level's replay: what it started from and the input of each frame, as a small binary file.
// The reader takes bytes from anywhere (a file from another version, damaged, hostile) and
// refuses whatever is not a whole replay of this format, with one line saying why.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/prefs_store.h"

namespace rs {

// One frame, or a run of `repeat` alike frames without input.
struct ReplayFrame {
    uint32_t repeat = 1;
    float dt = 0.f;      // the real seconds the frame was given
    bool still = false;  // a full-screen ad held the game still: only the services' clock moved
    std::vector<InputCall> calls;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    static constexpr uint16_t kFormat = 1;
    std::string build;  // the game's version and content hash; another build's replay is refused
    std::string scene;  // the level's scene
    int level = 0;
    uint32_t seed = 0;  // the random numbers are seeded with it as the level is built
    // The clocks and the physics step's carry as the level's first frame began.
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1.f;
    double physicsCarry = 0;
    std::vector<std::pair<std::string, PrefValue>> prefs;  // the store as the level was built
    bool online = false;                                   // the services were on
    std::string world;                                     // the service world, JSON
    std::vector<InputCall> start;                          // what was held as the level began
    std::vector<ReplayFrame> frames;                       // runs
    std::string outcome;  // what the level came to (JSON: score, knocks, events), for playback to check

    // Limits on what a file may hold.
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;
    static constexpr size_t kMaxText = 1024 * 1024;
    static constexpr uint32_t kMaxFrames = 5184000;  // a day at 60 frames a second
    static constexpr uint32_t kMaxCallsPerFrame = 4096;
    static constexpr uint32_t kMaxPrefs = 4096;
    static constexpr uint32_t kMaxNames = 1024;
    static constexpr float kMaxDt = 0.25f;
    static constexpr float kMaxInput = 1e7f;
};

// Adds a frame, joining it to the last run when both have no input, the same dt and stillness.
void appendFrame(Replay& replay, ReplayFrame frame);
uint64_t frameTotal(const Replay& replay);

std::string encodeReplay(const Replay& replay);
std::optional<Replay> decodeReplay(std::string_view bytes, std::string& error);

// A regular file of at most kMaxBytes; written beside and renamed over.
std::optional<Replay> readReplay(const std::string& path, std::string& error);
bool writeReplay(const std::string& path, const Replay& replay, std::string& error);

}  // namespace rs
