// The headless runner: fixed 60 frames a second, scenario scripts, the bot and state dumps.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "headless/script.h"

namespace rs {

struct RunnerOptions {
    std::string script;
    std::string start;  // empty: the first scene there is
    std::string prefs = ":memory:";
    std::string services;
    std::string dump;
    uint32_t seed = 1;
    double maxSeconds = 0;  // 0: no limit
    int level = 0;          // with a level scene as --start: the level to play (0: as stored)
};

// What a front end (the desktop client) adds to every frame the runner drives.
struct FrontEndHooks {
    std::function<void()> input;   // after the script's input for the frame
    std::function<void()> render;  // the frame's last step
};

enum ExitCode { kExitOk = 0, kExitExpectFailed = 1, kExitScriptError = 2 };

class Runner {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;

    explicit Runner(RunnerOptions options, std::ostream& out);
    ~Runner();

    // Runs the script (or the bot when there is none) and returns the exit code.
    int run();
    int runScript(const std::vector<ScriptLine>& lines);

    // Building blocks for the bot, tests and benchmarks.
    bool boot();
    void frames(long n);
    Engine& engine() { return *engine_; }
    // Queues work for the input step of the frame after next `delayFrames` frames.
    void queueInput(std::function<void()> fn, size_t delayFrames = 0);
    // Aims at a tag or object and fires the gun in hand; false when nothing could be aimed at.
    bool shoot(const std::string& what);
    // Cannon mode: touches the screen where the nearest `what` still in play appears (shifted by
    // offset pixels); with none, logs it and advances one frame. Advances two frames otherwise.
    bool fireAt(const std::string& what, glm::vec2 offset = {0.f, 0.f});
    bool exceededTime() const;
    void setFrontEnd(FrontEndHooks hooks) { frontEnd_ = std::move(hooks); }
    // Opens the start scene on the booted engine (the level option applied first).
    bool openStartScene();

private:
    int execute(const ScriptLine& line, bool& advanced);
    bool condition(const ScriptLine& line, size_t from, std::string& why);
    int fail(const ScriptLine& line, const std::string& why);
    int scriptError(const ScriptLine& line, const std::string& why);
    void restart();
    void finish();

    RunnerOptions options_;
    std::ostream& out_;
    std::unique_ptr<Engine> engine_;
    std::deque<std::vector<std::function<void()>>> inputQueue_;
    long totalFrames_ = 0;
    FrontEndHooks frontEnd_;
};

// Without a script: plays a few range, tournament and cannon levels and tells what happens.
int runBot(Runner& runner, std::ostream& out, int rangeLevels = 3, int tournamentLevels = 2, int cannonLevels = 2);

}  // namespace rs
