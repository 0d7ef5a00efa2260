/*
 * Records each level as it is played and plays recordings back to check that they end the same.
 * ReplayRecorder listens through engine hooks and the input tap: a level scene's opening starts a
 * Replay from the current store, world and clocks, frames are appended as they end, and the next
 * opening or finish() writes it out. Playback goes through replayPlayable() and startPlayback(),
 * then playReplay() drives the engine frame by frame with the recorded input. Both sides sample
 * results with markOutcome() and format them with outcomeJson(), so a change to either must suit
 * both.
 */
#include "headless/replay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "ads/analytics_record.h"
#include "ads/services.h"
#include "cannon/knock_counter.h"
#include "core/content.h"
#include "core/keys.h"
#include "core/play_mode.h"
#include "cannon/cannon_levels.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "headless/runner.h"
#include "scenes/boot.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

// FNV-1a over whole files, eight bytes a turn.
void hashFile(const std::string& path, uint64_t& h) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> buf(1 << 16);
    while (f) {
        // The last read comes up short and ends the loop, but its gcount() bytes are still hashed;
        // a file that cannot be opened leaves h as it was.
        f.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        for (std::streamsize i = 0; i < f.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[static_cast<size_t>(i)]);
            h *= 1099511628211ull;
        }
    }
}

std::string stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

const std::string& replayBuild() {
    // The program itself and the content it plays: a rebuild or a changed table is another game.
    static const std::string build = [] {
        // One running hash goes through the three files in turn, so their order is part of the
        // result. It is worked out once per process, on the first call.
        uint64_t h = 1469598103934665603ull;
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) hashFile(exe.string(), h);
        hashFile(Content::defaultPath(), h);
        hashFile(CannonLevels::defaultPath(), h);
        char text[40];
        std::snprintf(text, sizeof text, "ringshot-%016llx", static_cast<unsigned long long>(h));
        return std::string(text);
    }();
    return build;
}

std::string replayFolderFor(const std::string& prefsPath) {
    // An empty folder makes ReplayRecorder keep replays in memory only. A store at saves/a.db
    // gives saves/replays, and a bare a.db gives replays in the working directory.
    if (prefsPath.empty() || prefsPath == ":memory:") return {};
    fs::path parent = fs::path(prefsPath).parent_path();
    return (parent.empty() ? fs::path("replays") : parent / "replays").string();
}

bool isLevelScene(const std::string& scene) { return playModeOfScene(scene) != nullptr; }

void markOutcome(Engine& engine, OutcomeMark& mark) {
    PrefsStore& p = engine.prefs();
    // Overwrites the mark with the values of now but leaves eventsFrom alone, so after the last
    // call it holds the level's final state and the full event range.
    mark.eventsTo = sentAnalyticsEvents().size();
    mark.score = p.getInt(keys::playerScore);
    mark.coins = p.getInt(keys::Score);
    mark.gems = p.getInt(keys::Gems);
    KnockCounter* k = KnockCounter::instance.get();
    mark.knocks = k ? k->counter : -1;
    mark.levelKnocks = k ? k->levelCounter : -1;
    ++mark.frames;
}

nlohmann::json outcomeJson(const OutcomeMark& mark) {
    const auto& sent = sentAnalyticsEvents();
    // Clamped to the list as it is now: with marks 8 to 12 and only 5 events in the list, both
    // ends become 5 and the array is empty.
    size_t to = std::min(mark.eventsTo, sent.size());
    size_t from = std::min(mark.eventsFrom, to);
    nlohmann::json events = nlohmann::json::array();
    for (size_t i = from; i < to; ++i) events.push_back(sent[i]);
    nlohmann::json knocks = nullptr;
    if (mark.knocks >= 0) knocks = {mark.knocks, mark.levelKnocks};
    return {{"frames", mark.frames}, {"score", mark.score}, {"coins", mark.coins},
            {"gems", mark.gems},     {"knocks", knocks},    {"events", events}};
}

// ---- recording ----

ReplayRecorder::ReplayRecorder(std::string folder) : folder_(std::move(folder)) {}

ReplayRecorder::~ReplayRecorder() {
    // The tap and hooks capture this, so they must go before the recorder does. The engine last
    // attached must still be alive here.
    Input::setTap(nullptr);
    if (engine_) {
        engine_->scenes().onOpen = nullptr;
        engine_->frameEndHook = nullptr;
    }
}

void ReplayRecorder::attach(Engine& engine) {
    engine_ = &engine;
    engine.scenes().onOpen = [this](const std::string& leaving, const std::string& opening) {
        sceneOpening(leaving, opening);
    };
    engine.frameEndHook = [this](float dt, bool still) { frameEnded(dt, still); };
    Input::setTap([this](const InputCall& c) {
        // Calls made outside a recorded level are not kept. Returning true lets the input through
        // to the game; playReplay()'s tap returns false to hold it back.
        if (current_) pending_.push_back(c);
        return true;
    });
}

void ReplayRecorder::sceneOpening(const std::string&, const std::string& opening) {
    // The old level is written first because begin() replaces current_, pending_ and mark_.
    // Reopening the same level thus gives two replays.
    if (current_) write();
    if (isLevelScene(opening)) begin(opening);
}

void ReplayRecorder::begin(const std::string& scene) {
    Replay r;
    r.build = replayBuild();
    r.scene = scene;
    r.level = engine_->prefs().getInt(playModeOfScene(scene)->levelKey);
    // The level's own random numbers, from a seed the replay keeps.
    r.seed = Random::next();
    Random::seed(r.seed);
    // Clocks as they stood when this frame started, not now: playback restores them before it runs
    // the frame in which the level opens.
    const Time::State& clocks = engine_->frameStartClocks();
    r.time = clocks.time;
    r.unscaledTime = clocks.unscaledTime;
    r.frameCount = clocks.frames;
    r.timeScale = clocks.scale;
    r.physicsCarry = engine_->physics().carry();
    for (const auto& [key, v] : engine_->prefs().all()) r.prefs.emplace_back(key, v);
    r.online = Application::internetReachability() != Application::Reachability::NotReachable;
    r.world = services::worldValues();
    r.start = Input::heldState();
    current_ = std::move(r);
    framesSeen_ = 0;
    pending_.clear();
    mark_ = OutcomeMark{};
    mark_.eventsFrom = mark_.eventsTo = sentAnalyticsEvents().size();
}

void ReplayRecorder::frameEnded(float dt, bool still) {
    if (!current_) return;
    // Still frames count here too, though not in mark_.frames. Past the limit the recording is
    // dropped whole and nothing more is kept until another level opens.
    if (++framesSeen_ > Replay::kMaxFrames) {
        Log::warning("the level has run longer than a replay holds; it is not recorded");
        current_.reset();
        return;
    }
    appendFrame(*current_, ReplayFrame{.repeat = 1, .dt = dt, .still = still, .calls = std::move(pending_)});
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    pending_.clear();
    if (!still) markOutcome(*engine_, mark_);
    // Without the check on still, a standstill at frame 300 would save the file again on each
    // still frame, as mark_.frames does not move.
    if (!folder_.empty() && mark_.frames % kInProgressFrames == 0 && !still) writeInProgress();
}

void ReplayRecorder::writeInProgress() {
    Replay r = *current_;
    // By default dump() throws on a string that is not valid UTF-8; the replace handler puts
    // U+FFFD in its place.
    r.outcome = outcomeJson(mark_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string error;
    if (!writeReplay((fs::path(folder_) / kInProgressName).string(), r, error))
        Log::warning("the level under way is not saved as a replay: " + error);
}

void ReplayRecorder::finish() {
    if (current_) write();
}

void ReplayRecorder::write() {
    // Needs current_ to be set. It is emptied at once, so a later finish() does not write the
    // level again.
    Replay r = std::move(*current_);
    current_.reset();
    r.outcome = outcomeJson(mark_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!folder_.empty()) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        static int serial = 0;
        std::string name = stamp() + "-" + std::to_string(++serial % 1000) + "-" + r.scene + "-" +
                           std::to_string(r.level) + kReplayExtension;
        std::string file = (fs::path(folder_) / name).string();
        std::string error;
        if (writeReplay(file, r, error)) {
            lastFile_ = file;
            fs::remove(fs::path(folder_) / kInProgressName, ec);
            Log::info("replay " + file + " (" + std::to_string(frameTotal(r)) + " frames)");
            prune();
        } else {
            Log::warning("the replay is not saved: " + error);
        }
    }
    last_ = std::move(r);
    if (onWritten) onWritten(*last_, lastFile_);
}

void ReplayRecorder::prune() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder_, ec))
        if (e.is_regular_file(ec) && e.path().extension() == kReplayExtension && e.path().filename() != kInProgressName)
            files.push_back(e.path());
    if (files.size() <= kReplaysKept) return;
    // Names begin with the time they were written.
    std::sort(files.begin(), files.end());
    // Adding to i rather than subtracting from size() avoids unsigned wrap-around. With 23 files,
    // indices 0 to 2 go and the last 20 stay.
    for (size_t i = 0; i + kReplaysKept < files.size(); ++i) fs::remove(files[i], ec);
}

// ---- playback ----

bool replayPlayable(const Replay& r, std::string& error) {
    if (r.build != replayBuild()) {
        error = "a replay of another build of the game (" + r.build + ", this is " + replayBuild() + ")";
        return false;
    }
    const PlayMode* mode = playModeOfScene(r.scene);
    if (!mode) {
        error = "a replay of \"" + r.scene + "\", which is no level";
        return false;
    }
    if (r.level < 1 || r.level > mode->levels) {
        error = "a replay of level " + std::to_string(r.level) + " of " + r.scene;
        return false;
    }
    if (r.frames.empty()) {
        error = "a replay without frames";
        return false;
    }
    nlohmann::json outcome = nlohmann::json::parse(r.outcome, nullptr, false);
    if (!outcome.is_object()) {
        error = "a replay whose outcome is not a JSON object";
        return false;
    }
    return true;
}

bool startPlayback(Runner& runner, const Replay& r, std::ostream& out) {
    std::string error;
    if (!replayPlayable(r, error)) {
        out << "replay refused: " << error << "\n";
        return false;
    }
    // boot() creates a fresh engine and resets the service world, so the replay's world, store,
    // clocks and input can only be set after it.
    if (!runner.boot()) return false;
    services::resetWorld(r.online);
    if (!services::loadWorldText(r.world, error)) {
        out << "replay refused: " << error << "\n";
        return false;
    }
    Engine& e = runner.engine();
    PrefsStore& store = e.prefs();
    for (const auto& [key, v] : r.prefs) {
        switch (v.type) {
            case PrefValue::Type::Int: store.setInt(key, v.i); break;
            case PrefValue::Type::Float: store.setFloat(key, v.f); break;
            case PrefValue::Type::String: store.setString(key, v.s); break;
        }
    }
    // playReplay() installs onOpen after this function returns, so the scene must open no sooner
    // than the first frame.
    if (!bootGameAtNextFrame(e, r.scene)) {
        out << "replay refused: cannot open " << r.scene << "\n";
        return false;
    }
    Time::State clocks = Time::state();
    clocks.time = r.time;
    clocks.unscaledTime = r.unscaledTime;
    clocks.frames = static_cast<long>(r.frameCount);
    clocks.scale = r.timeScale;
    Time::restore(clocks);
    e.physics().setCarry(r.physicsCarry);
    for (const InputCall& c : r.start) Input::feed(c);
    return true;
}

namespace {

// What differs between two outcomes, one line.
std::string difference(const nlohmann::json& want, const nlohmann::json& got) {
    std::string out;
    for (const auto& [key, v] : want.items()) {
        if (got.contains(key) && got[key] == v) continue;
        if (!out.empty()) out += "; ";
        out += key + " recorded " + v.dump() + ", played " + (got.contains(key) ? got[key].dump() : "nothing");
    }
    return out.empty() ? "the outcomes differ" : out;
}

}  // namespace

int playReplay(Runner& runner, const Replay& r, std::ostream& out, const PlaybackHooks& hooks) {
    if (!startPlayback(runner, r, out)) return kExitScriptError;
    Engine& e = runner.engine();
    OutcomeMark mark;
    e.scenes().onOpen = [&](const std::string&, const std::string& opening) {
        if (opening != r.scene) return;
        // Seeded at the opening, as begin() does, so that numbers drawn earlier in the start-up
        // cannot shift the level's sequence.
        Random::seed(r.seed);
        mark.eventsFrom = mark.eventsTo = sentAnalyticsEvents().size();
    };
    // Whether the game stands still is the recording's to say, not the services' now.
    auto services = e.serviceHook;
    bool still = false;
    e.serviceHook = [services, &still](float dt) {
        if (services) services(dt);
        return !still;
    };
    const std::vector<InputCall>* calls = nullptr;
    bool feeding = false;
    // feeding is true only while inputHook replays calls, so recorded input passes while the rest
    // goes to hooks.watch and is held back from the game.
    Input::setTap([&feeding, &hooks](const InputCall& c) {
        if (!feeding && hooks.watch) hooks.watch(c);
        return feeding;
    });
    e.inputHook = [&] {
        feeding = true;
        for (const InputCall& c : *calls) Input::feed(c);
        feeding = false;
    };
    bool stopped = false;
    for (const ReplayFrame& f : r.frames) {
        calls = &f.calls;
        // A frame with repeat 3 runs three times with the same dt, flag and calls, and
        // hooks.between may stop playback before each one.
        for (uint32_t i = 0; i < f.repeat && !stopped; ++i) {
            if (hooks.between && !hooks.between(f.dt)) {
                stopped = true;
                break;
            }
            still = f.still;
            e.frame(f.dt);
            if (!still) markOutcome(e, mark);
        }
        if (stopped) break;
    }
    // These callbacks refer to locals of this function, so they must be taken down before it
    // returns, stopped or not.
    Input::setTap(nullptr);
    e.inputHook = nullptr;
    e.serviceHook = services;
    e.scenes().onOpen = nullptr;
    // A playback cut short has no final outcome to compare, so it counts as a success.
    if (stopped) {
        out << "replay stopped before its end\n";
        return kExitOk;
    }
    nlohmann::json want = nlohmann::json::parse(r.outcome, nullptr, false);
    nlohmann::json got = outcomeJson(mark);
    if (want != got) {
        out << "replay differs from the recording: " << difference(want, got) << "\n";
        return kExitExpectFailed;
    }
    out << "replay: " << r.scene << " level " << r.level << ", " << mark.frames << " frames, the recorded outcome\n";
    return kExitOk;
}

}  // namespace rs
