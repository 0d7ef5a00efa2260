// Sound players and clips. Headless playback is timed by clip length and recorded; the client plays it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace rs {

struct AudioClip {
    std::string name;
    float length = 1.f;
    bool valid() const { return !name.empty(); }
};

struct AudioEvent {
    std::string clip;
    float volume;
    bool loop;
};

class AudioSource : public Behaviour {
public:
    AudioClip clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void playOneShot(const AudioClip& c, float volumeScale = 1.f);
    void stop() { playing_ = false; }
    void pause() { playing_ = false; }
    bool isPlaying() const;
    void start() override {
        if (playOnAwake) play();
    }

    // Everything this source was asked to play, in order.
    std::vector<std::string> played;
    // The client listens here to make the sound.
    static std::function<void(const AudioEvent&)>& sink();

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace rs
