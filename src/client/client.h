// The desktop client: a window, OpenGL drawing of the engine's scenes, sound and input.
// Nothing here exposes SDL or GL; only src/client/*.cpp include them.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "headless/runner.h"

namespace rs {

struct ClientOptions {
    std::string screenshot;  // write a PNG of the last frame here
    int frames = 0;          // fixed 1/60 s frames to run (with a script: the screenshot's frame)
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;  // no window on screen (benchmarks)
    bool vsync = true;
};

// runClient's answer when no window could be opened: the caller runs headless instead.
inline constexpr int kClientUnavailable = -1;

// True when SDL's video starts, that is, a display exists; `why` says what failed.
bool displayAvailable(std::string& why);

// Runs the game in a window. With a script or a frame count the runner drives fixed frames
// exactly as headless (the window only watches); otherwise a real-time loop.
int runClient(RunnerOptions options, std::ostream& out, const ClientOptions& client);

class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool open(const ClientOptions& options, std::string& error);
    // Window events into rs::Input; false once the window has been closed.
    bool pollInput();
    // Draws the engine's scenes and shows them.
    void render(Engine& engine);
    // Draws the engine's scenes and writes them as a PNG (the window is not updated).
    bool screenshot(Engine& engine, const std::string& path, std::string& error);
    // Waits until the GPU has finished (frame timing).
    void finishGpu();
    bool isFullscreen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rs
