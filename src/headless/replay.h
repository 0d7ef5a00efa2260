// Replays: every level played is recorded from the moment its scene is built to the moment it is
// left (or the game ends): the store, the service world, the seed and clocks it began from, and
// each frame's real seconds and the calls made on the input's feeding side. Playback starts a
// game on a store in memory from those, feeds the same calls into frames of the same length and
// checks that the level comes to the same outcome.
#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/replay_file.h"

namespace rs {

class Engine;
class Runner;

// The last replays kept in the folder; older ones are deleted.
inline constexpr size_t kReplaysKept = 20;
inline constexpr const char* kReplayExtension = ".rsreplay";
// The level under way, written every kInProgressFrames frames, so that a run that dies in a level
// (a crash, a hang the soak ends) leaves it; replaced by the level's own file when it ends.
inline constexpr const char* kInProgressName = "in-progress.rsreplay";
inline constexpr uint64_t kInProgressFrames = 300;

// This build of the game and its content: a replay of another is refused.
const std::string& replayBuild();
// `replays/` beside the store; empty for a store in memory.
std::string replayFolderFor(const std::string& prefsPath);
bool isLevelScene(const std::string& scene);

// What a level came to, as a recording and a playback compare it: the level's score, the coins and
// gems, the cannon's knock counts, and the analytics events sent from its first frame on.
struct OutcomeMark {
    size_t eventsFrom = 0, eventsTo = 0;
    int score = 0, coins = 0, gems = 0;
    int knocks = -1, levelKnocks = -1;  // -1 outside the cannon mode
    uint64_t frames = 0;
};
void markOutcome(Engine& engine, OutcomeMark& mark);
nlohmann::json outcomeJson(const OutcomeMark& mark);

// Watches an engine and writes a replay of each level played on it into `folder`.
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::string folder);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void attach(Engine& engine);
    // The level under way is written (the game quits or the run ends in it).
    void finish();
    // The file of the last level written, and the replay itself; empty before the first.
    const std::string& lastFile() const { return lastFile_; }
    const std::optional<Replay>& last() const { return last_; }
    // Called with each replay written.
    std::function<void(const Replay&, const std::string& file)> onWritten;

private:
    void sceneOpening(const std::string& leaving, const std::string& opening);
    void frameEnded(float dt, bool still);
    void begin(const std::string& scene);
    void write();
    void writeInProgress();
    void prune();

    std::string folder_;
    Engine* engine_ = nullptr;
    std::optional<Replay> current_;
    std::vector<InputCall> pending_;
    OutcomeMark mark_;
    uint64_t framesSeen_ = 0;
    std::string lastFile_;
    std::optional<Replay> last_;
};

// Playback on a runner booted for it (options: a store in memory, no services file, no dump of its
// own). `frame` runs each frame: it calls `step(dt, still)` zero or more times (pause, speed).
struct PlaybackHooks {
    // Before each frame of `dt` seconds (pacing, pause): false ends the playback early.
    std::function<bool(float dt)> between;
    // Sees the input that does not come from the replay (the window's), which the game does not.
    std::function<void(const InputCall&)> watch;
};
// Returns kExitOk when the level came to the recorded outcome, kExitExpectFailed (with a line
// naming what differs) when not, kExitScriptError when it cannot start.
int playReplay(Runner& runner, const Replay& replay, std::ostream& out, const PlaybackHooks& hooks = {});
// Boots the runner's engine from the replay's start: store, world, controllers, clocks.
bool startPlayback(Runner& runner, const Replay& replay, std::ostream& out);
// The replay's checks before anything runs: this build's, a level scene, a world that parses.
bool replayPlayable(const Replay& replay, std::string& error);

}  // namespace rs
