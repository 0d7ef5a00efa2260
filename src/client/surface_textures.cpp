/*
 * Builds the grey detail layers on the CPU from one integer hash, so the same bytes come out each
 * run. The hash gives a value at each lattice point, noise blends four of them, fbm sums octaves
 * of noise, and one function for each material mixes these into a brightness. makeSurfaceTextures
 * samples them texel by texel into one buffer. Tiling rests on whole cell counts that wrap at the
 * edge.
 */
#include "client/surface_textures.h"

#include <algorithm>
#include <cmath>

namespace rs::client {

namespace {

float hash(int x, int y, int px, int py) {
    x = ((x % px) + px) % px;  // wrap, so every layer tiles
    y = ((y % py) + py) % py;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Smooth value noise with px by py cells across the texture; u, v in 0..1.
float noise(float u, float v, int px, int py) {
    float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3.f - 2.f * fx);
    fy = fy * fy * (3.f - 2.f * fy);
    float a = hash(ix, iy, px, py), b = hash(ix + 1, iy, px, py), c = hash(ix, iy + 1, px, py),
          d = hash(ix + 1, iy + 1, px, py);
    return (a + (b - a) * fx) * (1.f - fy) + (c + (d - c) * fx) * fy;
}

// Each octave doubles the cells and halves the weight; dividing by the weight sum, 0.875 for three
// octaves, keeps the result in 0..1. Needs at least one octave.
float fbm(float u, float v, int px, int py, int octaves) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int i = 0; i < octaves; ++i, px *= 2, py *= 2, amp *= 0.5f) {
        sum += amp * noise(u, v, px, py);
        norm += amp;
    }
    return sum / norm;
}

float wood(float u, float v) {
    // Grain along u: rings bent by slow noise, fine streaks on top.
    float bend = fbm(u, v, 2, 2, 3) * 6.f;
    // Nine whole cycles across v meet at the edge; the bend, which tiles too, shifts them by at
    // most three cycles.
    float ring = 0.5f + 0.5f * std::sin((v * 9.f + bend / 6.f * 3.f) * 6.2831853f);
    return 0.35f + 0.3f * ring + 0.35f * fbm(u, v, 4, 64, 2);
}

float concrete(float u, float v) {
    float base = fbm(u, v, 4, 4, 5);
    // About 3 texels in 100 become dark pits.
    float pit = hash(static_cast<int>(u * 128.f), static_cast<int>(v * 128.f), 128, 128) > 0.97f ? -0.25f : 0.f;
    return std::clamp(0.2f + 0.6f * base + pit, 0.f, 1.f);
}

float grass(float u, float v) {
    float blades = fbm(u, v, 32, 8, 2);
    float patches = fbm(u, v, 2, 2, 3);
    return 0.15f + 0.45f * blades + 0.4f * patches;
}

float metal(float u, float v) {
    // Brushed: fine streaks along u, a faint mottle.
    return 0.35f + 0.35f * fbm(u, v, 2, 64, 2) + 0.3f * fbm(u, v, 4, 4, 2);
}

}  // namespace

std::vector<uint8_t> makeSurfaceTextures() {
    std::vector<uint8_t> out(static_cast<size_t>(kDetailSize * kDetailSize * kDetailLayers));
    float (*layers[kDetailLayers])(float, float) = {wood, concrete, grass, metal};
    size_t i = 0;
    for (auto* f : layers)
        for (int y = 0; y < kDetailSize; ++y)
            for (int x = 0; x < kDetailSize; ++x) {
                // Dividing by the size stops at 127/128, as 1 would repeat texel 0.
                float u = static_cast<float>(x) / kDetailSize, v = static_cast<float>(y) / kDetailSize;
                out[i++] = static_cast<uint8_t>(std::lround(std::clamp(f(u, v), 0.f, 1.f) * 255.f));
            }
    return out;
}

}  // namespace rs::client
