// Plays the engine's audio events through SDL_mixer: data/sounds/<clip>.wav, chunks cached.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/audio.h"

struct Mix_Chunk;

namespace rs {
class SceneManager;
class PrefsStore;
}  // namespace rs

namespace rs::client {

// The store's volume for a clip: "Music" for music_* clips, "Sound" for the rest; 1 when unset.
float storeVolumeFor(const std::string& clip, const PrefsStore& prefs);
bool isMusic(const std::string& clip);
// The linear gain of the audio mixer's music channel ("MusicVol"): 0 at its floor.
float musicGain();
// What a channel plays at: music goes through the mixer's music channel (the game sets its
// sources and the mixer from "Music" itself), other clips are scaled by the store's "Sound".
float channelVolume(const std::string& clip, float sourceVolume, const PrefsStore& prefs);

// The clip a shot plays as: each of the four guns (gun numbers 0..3) its own report; with no gun
// in hand (-1) it is the cannon's, which booms. Any other clip, or another number, unchanged.
std::string shotClipFor(const std::string& clip, int gun);

// What an impact on a surface of this kind sounds like ("" for none: the blast has its own).
std::string impactClipFor(const std::string& kind);

class SoundPlayer {
public:
    explicit SoundPlayer(std::string soundDir);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the device; without one, logs once and every play is silent. Installs the sink.
    void open();
    bool active() const { return open_; }
    void play(const AudioEvent& e);
    // Asked for each clip before it plays: a variant to play instead (when its file exists).
    std::function<std::string(const std::string&)> variant;
    // Once a frame: a loop plays while some source in the scenes still plays its clip in a loop
    // (the engine tells no stop, so the scenes are asked).
    void syncLoops(SceneManager& scenes);

private:
    Mix_Chunk* chunk(const std::string& clip);

    std::string dir_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, std::string> loops_;  // channel -> clip
};

}  // namespace rs::client
