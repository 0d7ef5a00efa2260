/*
 * Plays the engine's audio events on SDL_mixer channels and works out which clip and volume each
 * one gets. open starts the device and installs a sink that passes events to play, which loads the
 * chunk through a cache, starts a channel and notes loops in loops_. syncLoops, run once a frame,
 * compares that map with the sources in the scenes, stopping loops nobody plays and refreshing the
 * volume of the rest.
 */
#include "client/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/keys.h"
#include "engine/audio_mixer.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/scene_manager.h"

namespace rs::client {

bool isMusic(const std::string& clip) { return clip.rfind("music_", 0) == 0; }

float storeVolumeFor(const std::string& clip, const PrefsStore& prefs) {
    const char* key = isMusic(clip) ? keys::Music : keys::Sound;
    if (!prefs.hasKey(key)) return 1.f;
    return std::clamp(prefs.getFloat(key), 0.f, 1.f);
}

float musicGain() {
    float dB = 0.f;
    // With no "MusicVol" on the mixer, music plays at full gain.
    if (!AudioMixer::main().GetFloat("MusicVol", dB)) return 1.f;
    return AudioMixer::gain(dB);
}

float channelVolume(const std::string& clip, float sourceVolume, const PrefsStore& prefs) {
    float v = std::clamp(sourceVolume, 0.f, 1.f);
    // A source at 0.5 with the stored "Sound" at 0.5 plays at 0.25; for music the stored value is
    // left out here.
    return isMusic(clip) ? v * musicGain() : v * storeVolumeFor(clip, prefs);
}

namespace {
// Scales 0..1 to SDL_mixer's whole steps: 0.5 becomes 64 of 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

std::string shotClipFor(const std::string& clip, int gun) {
    static const char* const kReports[] = {"gun_shot_revolver", "gun_shot_cq16", "gun_shot_carbine", "gun_shot_sniper"};
    // The range check also guards the table below, which has entries for 0 to 3 only.
    if (clip != "gun_shot" || gun < -1 || gun > 3) return clip;
    return gun < 0 ? "cannon_boom" : kReports[gun];
}

std::string impactClipFor(const std::string& kind) {
    if (kind == "explosion") return "";
    for (const char* k : {"wood", "concrete", "metal", "nodecal", "water"})
        if (kind == k) return "impact_" + kind;
    return "impact_normal";  // paper, glass and the rest: a dull thwack
}

SoundPlayer::SoundPlayer(std::string soundDir) : dir_(std::move(soundDir)) {}

SoundPlayer::~SoundPlayer() {
    // Cleared first, because the sink holds a pointer to this player.
    if (AudioSource::sink()) AudioSource::sink() = nullptr;
    if (!open_) return;
    // Channels have to stop before their chunks are freed.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("no audio device, the game stays silent: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warning(std::string("no audio device, the game stays silent: ") + Mix_GetError());
        // Undoes the successful init above, since the destructor skips its cleanup when open_ is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    AudioSource::sink() = [this](const AudioEvent& e) { play(e); };
}

Mix_Chunk* SoundPlayer::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    std::string path = dir_ + "/" + clip + ".wav";
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) Log::warning("sound " + path + " missing or unreadable: " + Mix_GetError());
    // A failed load is stored as null too, so the warning comes once and the disk is not asked
    // again.
    chunks_[clip] = c;  // a missing clip is asked for once
    return c;
}

void SoundPlayer::play(const AudioEvent& asked) {
    if (!open_ || asked.clip.empty()) return;
    AudioEvent e = asked;
    Mix_Chunk* c = nullptr;
    if (variant) {
        e.clip = variant(asked.clip);
        if (e.clip != asked.clip) c = chunk(e.clip);
        // Without a usable variant the clip goes back to the one asked for, so volume and loop
        // bookkeeping use the name really played.
        if (!c) e.clip = asked.clip;
    }
    if (!c) c = chunk(e.clip);
    if (!c) return;
    // With no engine there are no prefs, so the stored "Sound" is left out.
    float volume = Engine::exists() ? channelVolume(e.clip, e.volume, Engine::current().prefs())
                                    : e.volume * (isMusic(e.clip) ? musicGain() : 1.f);
    if (e.loop) {
        // One music at a time; any loop of the same clip restarts rather than doubles.
        for (auto it = loops_.begin(); it != loops_.end();) {
            if (it->second == e.clip || (isMusic(e.clip) && isMusic(it->second))) {
                Mix_HaltChannel(it->first);
                it = loops_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The first -1 takes any free channel, the other repeats without end.
    int channel = Mix_PlayChannel(-1, c, e.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: drop this one
    Mix_Volume(channel, mixVolume(volume));
    // Channel numbers are reused, so an entry left by an earlier loop is replaced or removed;
    // otherwise syncLoops would act on the wrong sound.
    if (e.loop)
        loops_[channel] = e.clip;
    else
        loops_.erase(channel);
}

void SoundPlayer::syncLoops(SceneManager& scenes) {
    if (!open_ || loops_.empty()) return;
    std::map<std::string, float> playing;  // clip -> loudest source
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& o : s->objects()) {
            if (!o->activeInHierarchy()) continue;
            for (auto& comp : o->components())
                if (auto* src = dynamic_cast<AudioSource*>(comp.get()); src && src->loop && src->isPlaying()) {
                    // A new entry starts at 0, so several sources with one clip leave the loudest
                    // volume.
                    float& v = playing[src->clip.name];
                    v = std::max(v, src->volume);
                }
        }
    for (auto it = loops_.begin(); it != loops_.end();) {
        auto p = playing.find(it->second);
        if (p == playing.end()) {
            Mix_HaltChannel(it->first);
            it = loops_.erase(it);
            continue;
        }
        // Every frame, so the mixer's music level and the sources' volumes are heard at once.
        Mix_Volume(it->first, mixVolume(channelVolume(it->second, p->second, Engine::current().prefs())));
        ++it;
    }
}

}  // namespace rs::client
