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
    std::string start;  // empty: the first scene, "Loading"
    std::string prefs = ":memory:";
    std::string services;
    std::string dump;
    uint32_t seed = 1;
    double maxSeconds = 0;        // 0: no limit
    int level = 0;                // with a level scene as --start: the level to play (0: as stored)
    std::string commitTrace;      // kill trials: each commit's values, appended before it is written
    long walkFrames = 0;          // without a script: > 0 walks at random this many frames in place of the bot
    std::string replayFolder;     // each level played is recorded here (empty: none)
    std::string replay;           // plays this replay in place of a script or the bot
    bool keepLastReplay = false;  // record each level in memory even without a folder (the window)
};

// What a front end (the desktop client) adds to every frame the runner drives.
struct FrontEndHooks {
    std::function<void()> input;   // after the script's input for the frame
    std::function<void()> render;  // the frame's last step
};

enum ExitCode { kExitOk = 0, kExitExpectFailed = 1, kExitScriptError = 2 };

class ReplayRecorder;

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
    // Advances n frames; false when the game quit or the run's --max-seconds bound stopped it first.
    bool frames(long n);
    Engine& engine() { return *engine_; }
    bool booted() const { return engine_ != nullptr; }
    // Queues work for the input step of the frame after next `delayFrames` frames.
    void queueInput(std::function<void()> fn, size_t delayFrames = 0);
    // Aims at a tag or object and fires the gun in hand; false when nothing could be aimed at.
    bool shoot(const std::string& what);
    // Cannon mode: touches the screen where the nearest `what` still in play appears (shifted by
    // offset pixels); with none, logs it and advances one frame. Advances two frames otherwise.
    bool fireAt(const std::string& what, glm::vec2 offset = {0.f, 0.f});
    bool exceededTime() const;
    // Frames run since the runner started (a restart does not reset it).
    long framesRun() const { return totalFrames_; }
    // The game asked to quit (or the window was closed): no further frame runs.
    static bool gameQuit();
    void setFrontEnd(FrontEndHooks hooks) { frontEnd_ = std::move(hooks); }
    // Opens the start scene on the booted engine (the level option applied first).
    bool openStartScene();
    // Quits and starts the game again on the same store (the script's `restart`).
    void restart();
    // The recorder of the levels played, when options name a folder for them.
    ReplayRecorder* recorder() { return recorder_.get(); }
    // The level under way is recorded as it stands (the end of a run).
    void endRecording();

    // The script language: every command with its usage (commands.cpp); docs/headless.md
    // describes the same table.
    struct Command {
        const char* name;
        const char* usage;
        size_t minArgs, maxArgs;  // words after the command; kText: a text to the end of the line
        bool setup;               // before time first moves it applies before the first scene
        int (Runner::*run)(const ScriptLine&);
    };
    static constexpr size_t kText = static_cast<size_t>(-1);
    static const std::vector<Command>& commands();
    static const Command* findCommand(const std::string& name);

    // What `expect` and `until` may test (conditions.cpp), one row each like the commands.
    enum class Verdict { Holds, Fails, Malformed };
    struct ConditionArgs;
    struct Condition {
        const char* name;
        size_t minArgs, maxArgs;  // words after the condition's name; kText: a text to the end of the line
        Verdict (Runner::*test)(const ConditionArgs&, std::string& why);
    };
    static const std::vector<Condition>& conditions();
    static const Condition* findCondition(const std::string& name);

private:
    // -1 to go on, else the exit code.
    int execute(const ScriptLine& line);
    Verdict condition(const ScriptLine& line, size_t from, std::string& why);
    Verdict condPref(const ConditionArgs& c, std::string& why);
    Verdict condEvent(const ConditionArgs& c, std::string& why);
    Verdict condEvents(const ConditionArgs& c, std::string& why);
    Verdict condFieldOrWorld(const ConditionArgs& c, std::string& why);
    Verdict condLog(const ConditionArgs& c, std::string& why);
    Verdict condScene(const ConditionArgs& c, std::string& why);
    Verdict condTimescale(const ConditionArgs& c, std::string& why);
    Verdict condActive(const ConditionArgs& c, std::string& why);
    Verdict condText(const ConditionArgs& c, std::string& why);
    Verdict condInteractable(const ConditionArgs& c, std::string& why);
    Verdict condFocus(const ConditionArgs& c, std::string& why);
    int cmdAdvance(const ScriptLine& line);
    int cmdUntil(const ScriptLine& line);
    int cmdExpect(const ScriptLine& line);
    int cmdPointer(const ScriptLine& line);
    int cmdCallOrSet(const ScriptLine& line);
    int cmdTouch(const ScriptLine& line);
    int cmdTap(const ScriptLine& line);
    int cmdAxis(const ScriptLine& line);
    int cmdButton(const ScriptLine& line);
    int cmdKey(const ScriptLine& line);
    int cmdPad(const ScriptLine& line);
    int cmdStick(const ScriptLine& line);
    int cmdTrigger(const ScriptLine& line);
    int cmdAim(const ScriptLine& line);
    int cmdShoot(const ScriptLine& line);
    int cmdFireAt(const ScriptLine& line);
    int cmdNet(const ScriptLine& line);
    int cmdApp(const ScriptLine& line);
    int cmdService(const ScriptLine& line);
    int cmdPrefs(const ScriptLine& line);
    int cmdClock(const ScriptLine& line);
    int cmdRestart(const ScriptLine& line);
    int cmdDump(const ScriptLine& line);
    int fail(const ScriptLine& line, const std::string& why);
    int scriptError(const ScriptLine& line, const std::string& why);
    void finish();

    RunnerOptions options_;
    std::ostream& out_;
    std::unique_ptr<Engine> engine_;
    std::deque<std::vector<std::function<void()>>> inputQueue_;
    long totalFrames_ = 0;
    FrontEndHooks frontEnd_;
    std::unique_ptr<ReplayRecorder> recorder_;
};

// Without a script: plays a few range, tournament and cannon levels and tells what happens.
int runBot(Runner& runner, std::ostream& out, int rangeLevels = 3, int tournamentLevels = 2, int cannonLevels = 2);

}  // namespace rs
