/*
 * Turns strings into GL textures and keeps them while they are being drawn. get looks up the
 * string and size, opening the font for that size on first need, and stamps the entry with the
 * frame count; endFrame advances that count and drops entries whose stamp is too old. So endFrame
 * belongs once in each frame, and get, endFrame and the destructor need the GL context current.
 */
#include "client/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <filesystem>

#include "engine/log.h"

namespace rs::client {

namespace {
constexpr long kKeepFrames = 300;
}

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {
    std::error_code ec;
    if (!std::filesystem::exists(fontPath_, ec)) {
        Log::warning("font " + fontPath_ + " not found: the client draws no text (install fonts-dejavu-core)");
        available_ = false;
    } else if (TTF_Init() != 0) {
        Log::warning(std::string("SDL_ttf did not start: the client draws no text: ") + TTF_GetError());
        available_ = false;
    } else {
        ttfStarted_ = true;
    }
}

TextCache::~TextCache() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
    // Fonts close before TTF_Quit, which ends the library they belong to.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();  // counted: each start has its quit
}

// A failed open is stored as null and turns off text at all sizes, so the warning comes once.
TTF_Font* TextCache::font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!f) {
        Log::warning("cannot open font " + fontPath_ + ": " + TTF_GetError() + "; the client draws no text");
        available_ = false;
    }
    fonts_[pixelSize] = f;
    return f;
}

// The pointer stays good until endFrame drops the entry, since adding to a map moves no nodes.
const TextTexture* TextCache::get(const std::string& text, int pixelSize) {
    if (!available_ || text.empty() || pixelSize < 4) return nullptr;
    auto key = std::make_pair(text, pixelSize);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    TextTexture t;
    if (argb) {
        t.width = argb->w;
        t.height = argb->h;
        t.lastUsed = frame_;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // SDL may pad rows, so the stride is given in pixels: pitch bytes over 4.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, argb->pitch / 4);
        // ARGB8888 is the word 0xAARRGGBB: BGRA read as 8_8_8_8_REV, on any byte order. Sized, so
        // llvmpipe keeps it off its fast path for textured rectangles, which cuts text short.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     argb->pixels);
        // Unpack state outlives this call and would skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    // A failed conversion leaves the name at 0; nothing is cached, so the next call tries again.
    if (!t.texture) return nullptr;
    return &textures_.emplace(key, t).first->second;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Text last used at frame 10 survives frame 310 and goes at 311.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rs::client
