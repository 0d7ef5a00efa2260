// The desktop client: a window, OpenGL drawing of the engine's scenes, sound and input.
// Nothing here exposes SDL or GL; only src/client/*.cpp include them.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rs {

class Engine;

struct ClientOptions {
    std::string screenshot;  // write a PNG of the last frame here
    int frames = 0;          // fixed 1/60 s frames to run (with a script: the screenshot's frame)
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;  // no window on screen (benchmarks)
    bool vsync = true;
    // The share of the window's size the 3D world is drawn at (the UI is always at full size);
    // 0 picks: 1 on a GPU; on a software rasteriser it follows the frames' cost (ScaleControl),
    // unless steadyScale, where it is 1.
    float renderScale = 0.f;
    // Fixed-frame runs (scripts, screenshots, --frames): the same pictures every run.
    bool steadyScale = false;
};

// Whether the GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, swrast): one that
// pays per pixel on the CPU.
bool softwareRasteriser(const std::string& glRenderer);
// Whether the world's scale follows the frames' cost: on a software rasteriser, when neither a
// scale nor steady frames are asked for.
bool dynamicRenderScale(const std::string& glRenderer, const ClientOptions& options);
// On a software rasteriser the frame's meshes are handed over in parts of this many draws.
inline constexpr int kSoftwareFlushDraws = 24;

// True when SDL's video starts, that is, a display exists; `why` says what failed.
bool displayAvailable(std::string& why);

class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool open(const ClientOptions& options, std::string& error);
    // Window events into rs::Input. Closing the window asks Application::quit(); false from then on.
    bool pollInput();
    // Draws the engine's scenes and shows them.
    void render(Engine& engine);
    // Draws the engine's scenes and writes them as a PNG (the window is not updated).
    bool screenshot(Engine& engine, const std::string& path, std::string& error);
    // Waits until the GPU has finished (frame timing).
    void finishGpu();
    bool isFullscreen() const;
    // The share of the window's size the 3D world is drawn at now.
    float worldScale() const;
    // The display's frame time (1 / its refresh rate; 1/60 s when it does not say).
    double framePeriod() const;
    // True when a swap does not wait for the display (no vsync, or a software rasteriser, whose
    // swaps never do): the loop then paces the frames itself.
    bool pacesFrames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The window's own loop: Engine::frame with the measured frame time (at most 0.1 s) until the game
// quits or, with maxSeconds > 0, that much unscaled time has passed; afterFrame (if set) runs after
// each frame, also one a full-screen ad holds still. Without vsync it sleeps until the display's
// next frame is due. The caller shuts the engine down. `afterFrame` answering false ends the loop
// (as a quit would, without quitting).
void runRealTime(Client& client, Engine& engine, double maxSeconds, const std::function<bool()>& afterFrame = {});

}  // namespace rs
