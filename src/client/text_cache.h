// Text rendered by SDL_ttf into GL textures, cached by string and pixel size.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace rs::client {

struct TextTexture {
    unsigned texture = 0;       // GL name; white glyphs, coverage in alpha
    int width = 0, height = 0;  // pixels
    long lastUsed = 0;
};

class TextCache {
public:
    // Without the font file: logs once and draws no text.
    explicit TextCache(std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool available() const { return available_; }
    // Null when there is no font or nothing to draw.
    const TextTexture* get(const std::string& text, int pixelSize);
    // Drops textures unused for a while (clocks and scores change every frame).
    void endFrame();
    size_t size() const { return textures_.size(); }

private:
    TTF_Font* font(int pixelSize);

    std::string fontPath_;
    bool available_ = true;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, TextTexture> textures_;
    long frame_ = 0;
};

}  // namespace rs::client
