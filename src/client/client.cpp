#include "client/client.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "client/draw_list.h"
#include "client/gl_renderer.h"
#include "client/input_map.h"
#include "client/layout.h"
#include "client/link_opener.h"
#include "client/png_writer.h"
#include "client/scale_control.h"
#include "client/service_overlay.h"
#include "client/sound.h"
#include "client/text_cache.h"
#include "client/virtual_pad.h"
#include "client/x11_drawable.h"
#include "core/content.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace rs {

namespace {

// A full-screen ad or the consent dialog takes the press before the game does.
bool overlayTakes(int windowWidth, int windowHeight, int x, int y) {
    return client::serviceOverlayPress(
        client::windowToReference({static_cast<float>(x), static_cast<float>(y)}, windowWidth, windowHeight));
}

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

client::MouseButton buttonFor(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return client::MouseButton::Left;
    if (b == SDL_BUTTON_RIGHT) return client::MouseButton::Right;
    return client::MouseButton::Other;
}

// SDL falls back to drivers that draw nowhere; those count only when asked for by name.
bool startVideo(std::string& why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // SDL passes over an X display it cannot open in silence and takes the next driver: with a
    // DISPLAY, X is tried first by name, so that its reason reaches the log.
    std::string x11Failed;
    bool started = false;
    if (!asked && SDL_getenv("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started) x11Failed = SDL_GetError();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        if (!started)
            Log::warning("the X display " + std::string(SDL_getenv("DISPLAY")) + " did not open: " + x11Failed);
    }
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        why = "only SDL's " + driver + " video driver";
        if (!x11Failed.empty()) why += " (x11: " + x11Failed + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

bool displayAvailable(std::string& why) {
    if (!startVideo(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

struct Client::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoStarted = false;
    bool closed = false;
    bool fullscreen = false;
    std::unique_ptr<client::GlRenderer> renderer = std::make_unique<client::GlRenderer>();
    std::unique_ptr<client::TextCache> text;
    std::unique_ptr<client::SoundPlayer> sound;
    client::InputMapper input;
    std::unique_ptr<client::VirtualPad> virtualPad = std::make_unique<client::VirtualPad>();
    SDL_GameController* pad = nullptr;
    bool padStarted = false;
    client::LinkOpener links;
    client::DrawListBuilder builder;
    client::DrawList list;
    // A screenshot is drawn off screen and read back, whether or not the window is visible. The
    // window's own frames go straight into its back buffer when it has depth (a copy of every
    // frame costs software GL a full-screen pass), else through the same target.
    unsigned fbo = 0, colorRb = 0, depthRb = 0;
    int fboWidth = 0, fboHeight = 0;
    bool windowDepth = false;
    // Dynamic resolution: fed the busy time of each frame that draws the world, from its input
    // to the end of its swap (a software rasteriser's swap waits for the drawing).
    std::unique_ptr<client::ScaleControl> scaleControl;
    std::chrono::steady_clock::time_point frameStart = std::chrono::steady_clock::now();
    double period = 1.0 / 60.0;
    bool paced = false;

    ~Impl() {
        Application::setLinkHandler(nullptr);
        sound.reset();
        if (gl) {
            text.reset();
            if (fbo) {
                glDeleteFramebuffers(1, &fbo);
                glDeleteRenderbuffers(1, &colorRb);
                glDeleteRenderbuffers(1, &depthRb);
            }
            renderer.reset();  // its GL objects go while the context is still there
            SDL_GL_DeleteContext(gl);
        }
        if (pad) SDL_GameControllerClose(pad);
        virtualPad.reset();  // before the subsystem goes
        if (padStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool x11 = false;

    // What the window really is: on X the server's size of the GL drawable (without a window
    // manager SDL takes a full-screen request as done while the window stays as it was), else SDL's.
    void drawableSize(int& w, int& h) const {
        if (!(x11 && client::glxDrawableSize(w, h))) SDL_GL_GetDrawableSize(window, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    // In the units of mouse events: the drawable's pixels on X, SDL's window units elsewhere.
    void windowSize(int& w, int& h) const {
        if (!(x11 && client::glxDrawableSize(w, h))) SDL_GetWindowSize(window, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
    }

    void ensureTarget(int w, int h) {
        if (fbo && w == fboWidth && h == fboHeight) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::warnOnce("client-fbo", "off-screen frame buffer incomplete; frames may not show");
        fboWidth = w;
        fboHeight = h;
    }

    // Into the off-screen target (`offscreen`) or the window's back buffer.
    void draw(Engine& engine, bool offscreen) {
        build(engine);
        paint(offscreen);
    }

    void build(Engine& engine) {
        builder.hover = input.hover();
        builder.focus = engine.focus().shownFocus();
        builder.build(engine.scenes(), Time::unscaledTime(), list);
        if (sound && sound->active()) {
            // Sounds of what the game shows but does not play: impacts by surface, UI clicks.
            for (const std::string& kind : builder.newEffects)
                if (std::string clip = client::impactClipFor(kind); !clip.empty()) sound->play({clip, 0.45f, false});
            if (builder.buttonPressed) sound->play({"ui_click", 0.5f, false});
        }
        addServiceOverlay(list.ui);
    }

    void paint(bool offscreen) {
        int w = 0, h = 0;
        drawableSize(w, h);
        if (offscreen) ensureTarget(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? fbo : 0);
        renderer->draw(list, w, h, text.get());
        if (text) text->endFrame();
    }

    // Set by pollInput, cleared by render: a frame rendered without its input step was held still
    // by a full-screen ad.
    bool polled = false;
    bool covered = false;

    // A frame of UI alone, the same as the one on screen, is not drawn again: an idle menu then
    // costs next to nothing. What is on screen: its UI and the drawable's size; `stale` when the
    // window was exposed or the last one is unknown.
    std::vector<client::UiDraw> shownUi;
    int shownW = 0, shownH = 0;
    bool stale = true;
    bool unchanged() {
        int w = 0, h = 0;
        drawableSize(w, h);
        bool same =
            !stale && !list.hasCamera && w == shownW && h == shownH && list.ui == shownUi && !renderer->madePictures();
        stale = list.hasCamera;  // a world moves on: no need to keep its UI
        shownW = w;
        shownH = h;
        if (!same && !list.hasCamera) shownUi = list.ui;
        return same;
    }

    // The display's refresh, as SDL knows it; 60 Hz when it does not.
    void readRefresh() {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window);
        int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        period = 1.0 / (hz >= 24 && hz <= 500 ? hz : 60);
    }

    void followFrameCost() {
        if (!scaleControl || !list.hasCamera) return;  // a frame of UI alone costs the same at any scale
        double busy = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        renderer->setWorldScale(scaleControl->frame(busy));
    }

    // While a full-screen ad holds the frames still the window still reads its events: the ad
    // takes every press (its X closes it) and nothing reaches the game, then or afterwards.
    void pollCovered() {
        covered = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) close();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Application::setBackground(true);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) stale = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED)
                Application::setBackground(false);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                int w = 0, h = 0;
                windowSize(w, h);
                overlayTakes(w, h, e.button.x, e.button.y);
            }
            if (e.type == SDL_MOUSEMOTION)
                input.mouseMotion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, {0.f, 0.f});
        }
    }

    void windowEvent(Uint8 what) {
        if (what == SDL_WINDOWEVENT_CLOSE) close();
        if (what == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
        if (what == SDL_WINDOWEVENT_LEAVE) input.mouseLeft();
        if (what == SDL_WINDOWEVENT_MINIMIZED) Application::setBackground(true);
        if (what == SDL_WINDOWEVENT_RESTORED) Application::setBackground(false);
        // What the window showed may be gone: the next frame is drawn whatever it holds.
        if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED)
            stale = true;
        if (what == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            windowSize(w, h);
            input.setWindowSize(w, h);
        }
    }

    // The front end that drives the frames stops at the end of this one and commits the store.
    void close() {
        if (!closed) Log::info("window closed");
        closed = true;
        Application::quit();
    }

    // The first controller plugged in plays; another takes over when it goes.
    void padEvent(const SDL_Event& e) {
        if (e.type == SDL_CONTROLLERDEVICEADDED && !pad) {
            pad = SDL_GameControllerOpen(e.cdevice.which);
            if (pad)
                Log::info(std::string("controller: ") +
                          (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && pad &&
                   SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            input.releasePad();
        } else if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name) input.padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        } else if (e.type == SDL_CONTROLLERAXISMOTION) {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (name) input.padAxis(name, static_cast<float>(e.caxis.value) / 32767.f);
        }
    }

    void toggleFullscreen() {
        fullscreen = !fullscreen;
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::warning(std::string("cannot switch full screen: ") + SDL_GetError());
            fullscreen = !fullscreen;
        }
    }
};

Client::Client() : impl_(std::make_unique<Impl>()) {}
Client::~Client() = default;

bool Client::isFullscreen() const { return impl_->fullscreen; }

bool Client::open(const ClientOptions& options, std::string& error) {
    Impl& m = *impl_;
    std::string why;
    if (!startVideo(why)) {
        error = "no display: " + why;
        return false;
    }
    m.videoStarted = true;
    m.x11 = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    auto create = [&] {
        return SDL_CreateWindow("Ringshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 160), std::max(options.height, 90), flags);
    };
    m.window = create();
    if (!m.window) {
        // No visual with depth: the frames go through the off-screen target instead.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        m.window = create();
    }
    if (!m.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, 320, 180);
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    int depthBits = 0;
    m.windowDepth = SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) == 0 && depthBits >= 16;
    if (!m.renderer->init(error)) return false;
    const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string glRenderer = glName ? glName : "";
    bool software = softwareRasteriser(glRenderer);
    // A software rasteriser's swap never waits for the display, and one that did would hide the
    // frame's cost from the scale's control: the loop paces those frames instead.
    bool vsync = options.vsync && !software && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    m.paced = !vsync;
    m.readRefresh();
    if (dynamicRenderScale(glRenderer, options)) {
        m.scaleControl = std::make_unique<client::ScaleControl>(m.period);
        m.renderer->setWorldScale(m.scaleControl->scale());
        client::ScaleRule rule;
        Log::info("the 3D world's scale follows the frame time, " + std::to_string(rule.minScale()).substr(0, 4) +
                  " to " + std::to_string(rule.maxScale()).substr(0, 4) +
                  " of the window's size (a software rasteriser; --render-scale S pins it)");
    } else {
        m.renderer->setWorldScale(options.renderScale > 0.f ? options.renderScale : 1.f);
        if (m.renderer->worldScale() < 1.f)
            Log::info("the 3D world is drawn at " + std::to_string(m.renderer->worldScale()).substr(0, 4) +
                      " of the window's size");
    }
    if (software) m.renderer->setFlushEvery(kSoftwareFlushDraws);
    m.builder.modelPictures = m.renderer->modelPictures();
    m.text = std::make_unique<client::TextCache>(kFontPath);
    m.sound = std::make_unique<client::SoundPlayer>(dataDir() + "/sounds");
    m.sound->open();
    // Each gun its own report, by the gun in hand.
    m.sound->variant = [&m](const std::string& clip) {
        return client::shotClipFor(clip, m.builder.aim().gun ? m.builder.aim().model : -1);
    };
    if (options.fullscreen) m.toggleFullscreen();
    // Controllers are welcome, not needed: without the subsystem the keys and mouse still play.
    m.padStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m.padStarted) Log::warning(std::string("no game controllers: ") + SDL_GetError());
    if (m.padStarted) m.virtualPad->openFromEnvironment();
    Application::setLinkHandler([&m](const std::string& url) { m.links.open(url); });
    Log::info(std::string("window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              glRenderer + ", " + std::to_string(std::lround(1.0 / m.period)) + " Hz" +
              (m.paced ? " (no vsync: the frames are paced)" : ""));
    return true;
}

bool Client::pollInput() {
    Impl& m = *impl_;
    m.polled = true;
    m.frameStart = std::chrono::steady_clock::now();
    // What was held when an ad came up lets go in the first frame after it, where the game sees it.
    if (m.covered) m.input.releaseAll();
    m.covered = false;
    int w = 0, h = 0;
    m.windowSize(w, h);
    m.input.setWindowSize(w, h);
    m.virtualPad->poll();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: m.padEvent(e); break;
            case SDL_QUIT: m.close(); break;
            case SDL_WINDOWEVENT:
                m.windowEvent(e.window.event);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.windowSize(w, h);  // for the presses after it
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) m.toggleFullscreen();
                    break;
                }
                m.input.key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
                    overlayTakes(w, h, e.button.x, e.button.y))
                    break;
                m.input.mouseButton(buttonFor(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                m.input.mouseMotion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                    {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
                break;
            case SDL_MOUSEWHEEL: {
                float notches = static_cast<float>(e.wheel.y);
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                m.input.wheel(notches);
                break;
            }
            default: break;
        }
    }
    m.input.endFrame();
    return !m.closed;
}

void Client::render(Engine& engine) {
    Impl& m = *impl_;
    if (!m.polled) {
        m.frameStart = std::chrono::steady_clock::now();
        m.pollCovered();
    }
    m.polled = false;
    m.build(engine);
    if (m.unchanged()) {
        if (m.sound) m.sound->syncLoops(engine.scenes());
        m.links.reap();
        return;
    }
    m.paint(!m.windowDepth);
    if (!m.windowDepth) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.fboWidth, m.fboHeight, 0, 0, m.fboWidth, m.fboHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m.window);
    m.followFrameCost();
    if (m.sound) m.sound->syncLoops(engine.scenes());
    m.links.reap();
}

bool Client::screenshot(Engine& engine, const std::string& path, std::string& error) {
    Impl& m = *impl_;
    m.draw(engine, true);
    int w = m.fboWidth, h = m.fboHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one; a PNG's is the top.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.begin() + static_cast<long>(static_cast<size_t>(h - 1 - y) * row), row,
                    flipped.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    return client::writePng(path, w, h, flipped, error);
}

void Client::finishGpu() { glFinish(); }

float Client::worldScale() const { return impl_->renderer->worldScale(); }
double Client::framePeriod() const { return impl_->period; }
bool Client::pacesFrames() const { return impl_->paced; }

bool softwareRasteriser(const std::string& glRenderer) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(software) != std::string::npos) return true;
    return false;
}

bool dynamicRenderScale(const std::string& glRenderer, const ClientOptions& options) {
    return softwareRasteriser(glRenderer) && !(options.renderScale > 0.f) && !options.steadyScale;
}

void runRealTime(Client& client, Engine& engine, double maxSeconds, const std::function<bool()>& afterFrame) {
    engine.inputHook = [&client] { client.pollInput(); };
    engine.renderHook = [&client, &engine] { client.render(engine); };
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto due = last;  // when the next frame should start, without vsync
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(client.framePeriod()));
    float dt = 1.f / 60.f;
    while (!Application::quitRequested()) {
        engine.frame(dt);
        if (afterFrame && !afterFrame()) break;
        if (maxSeconds > 0 && Time::unscaledTime() > maxSeconds) break;
        if (client.pacesFrames()) {
            // A late frame is not made up for: the next one is due a period after it.
            due = std::max(due + period, Clock::now());
            std::this_thread::sleep_until(due);
        }
        auto now = Clock::now();
        dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
    }
    engine.inputHook = nullptr;
    engine.renderHook = nullptr;
}

}  // namespace rs
