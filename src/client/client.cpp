#include "client/client.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "client/draw_list.h"
#include "client/gl_renderer.h"
#include "client/input_map.h"
#include "client/layout.h"
#include "client/link_opener.h"
#include "client/png_writer.h"
#include "client/service_overlay.h"
#include "client/sound.h"
#include "client/text_cache.h"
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

client::Key keyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return client::Key::W;
        case SDLK_a: return client::Key::A;
        case SDLK_s: return client::Key::S;
        case SDLK_d: return client::Key::D;
        case SDLK_SPACE: return client::Key::Space;
        case SDLK_c: return client::Key::C;
        case SDLK_LSHIFT: return client::Key::LeftShift;
        case SDLK_ESCAPE: return client::Key::Escape;
        default: return client::Key::Other;
    }
}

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        why = "only SDL's " + driver + " video driver";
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
    client::LinkOpener links;
    client::DrawListBuilder builder;
    client::DrawList list;
    // A screenshot is drawn off screen and read back, whether or not the window is visible. The
    // window's own frames go straight into its back buffer when it has depth (a copy of every
    // frame costs software GL a full-screen pass), else through the same target.
    unsigned fbo = 0, colorRb = 0, depthRb = 0;
    int fboWidth = 0, fboHeight = 0;
    bool windowDepth = false;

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
        int w = 0, h = 0;
        drawableSize(w, h);
        if (offscreen) ensureTarget(w, h);
        builder.hover = input.hover();
        builder.build(engine.scenes(), Time::unscaledTime(), list);
        if (sound && sound->active()) {
            // Sounds of what the game shows but does not play: impacts by surface, UI clicks.
            for (const std::string& kind : builder.newEffects)
                if (std::string clip = client::impactClipFor(kind); !clip.empty()) sound->play({clip, 0.45f, false});
            if (builder.buttonPressed) sound->play({"ui_click", 0.5f, false});
        }
        addServiceOverlay(list.ui);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? fbo : 0);
        renderer->draw(list, w, h, text.get());
        if (text) text->endFrame();
    }

    // Set by pollInput, cleared by render: a frame rendered without its input step was held still
    // by a full-screen ad.
    bool polled = false;
    bool covered = false;

    // While a full-screen ad holds the frames still the window still reads its events: the ad
    // takes every press (its X closes it) and nothing reaches the game, then or afterwards.
    void pollCovered() {
        covered = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) close();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                Application::setBackground(true);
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

    // The front end that drives the frames stops at the end of this one and commits the store.
    void close() {
        if (!closed) Log::info("window closed");
        closed = true;
        Application::quit();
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
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (!m.renderer->init(error)) return false;
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    float scale = options.renderScale > 0.f ? options.renderScale : autoRenderScale(glRenderer ? glRenderer : "");
    m.renderer->setWorldScale(scale);
    if (softwareRasteriser(glRenderer ? glRenderer : "")) m.renderer->setFlushEvery(kSoftwareFlushDraws);
    if (m.renderer->worldScale() < 1.f)
        Log::info("the 3D world is drawn at " + std::to_string(m.renderer->worldScale()).substr(0, 4) +
                  " of the window's size" +
                  (options.renderScale > 0.f ? "" : " (a software rasteriser; --render-scale 1 for full size)"));
    m.builder.modelPictures = m.renderer->modelPictures();
    m.text = std::make_unique<client::TextCache>(kFontPath);
    m.sound = std::make_unique<client::SoundPlayer>(dataDir() + "/sounds");
    m.sound->open();
    // Each gun its own report, by the gun in hand.
    m.sound->variant = [&m](const std::string& clip) {
        return client::shotClipFor(clip, m.builder.aim().gun ? m.builder.aim().model : -1);
    };
    if (options.fullscreen) m.toggleFullscreen();
    Application::setLinkHandler([&m](const std::string& url) { m.links.open(url); });
    Log::info(std::string("window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool Client::pollInput() {
    Impl& m = *impl_;
    m.polled = true;
    // What was held when an ad came up lets go in the first frame after it, where the game sees it.
    if (m.covered) m.input.releaseAll();
    m.covered = false;
    int w = 0, h = 0;
    m.windowSize(w, h);
    m.input.setWindowSize(w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m.close(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.close();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m.input.releaseAll();
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) m.input.mouseLeft();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::setBackground(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::setBackground(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    m.windowSize(w, h);
                    m.input.setWindowSize(w, h);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) m.toggleFullscreen();
                    break;
                }
                m.input.key(keyFor(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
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
    if (!m.polled) m.pollCovered();
    m.polled = false;
    m.draw(engine, !m.windowDepth);
    if (!m.windowDepth) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.fboWidth, m.fboHeight, 0, 0, m.fboWidth, m.fboHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m.window);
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

bool softwareRasteriser(const std::string& glRenderer) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(software) != std::string::npos) return true;
    return false;
}

float autoRenderScale(const std::string& glRenderer) {
    return softwareRasteriser(glRenderer) ? kSoftwareRenderScale : 1.f;
}

void runRealTime(Client& client, Engine& engine, double maxSeconds, const std::function<void()>& afterFrame) {
    engine.inputHook = [&client] { client.pollInput(); };
    engine.renderHook = [&client, &engine] { client.render(engine); };
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = 1.f / 60.f;
    constexpr auto kMinFrame = std::chrono::microseconds(1000000 / 240);  // when the driver does not wait
    while (!Application::quitRequested()) {
        engine.frame(dt);
        if (afterFrame) afterFrame();
        if (maxSeconds > 0 && Time::unscaledTime() > maxSeconds) break;
        auto now = Clock::now();
        if (now - last < kMinFrame) {
            std::this_thread::sleep_for(kMinFrame - (now - last));
            now = Clock::now();
        }
        dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
    }
    engine.inputHook = nullptr;
    engine.renderHook = nullptr;
}

}  // namespace rs
