// The detail textures of the surfaces, made from noise at start (no image files): one grey layer
// each, averaging about one half, tiling, multiplied into a surface's colour by the mesh shader.
#pragma once
#include <cstdint>
#include <vector>

namespace rs::client {

inline constexpr int kDetailSize = 128;  // texels a side
inline constexpr int kDetailLayers = 4;  // wood, concrete, grass, metal (Surface order less Plain)

// kDetailLayers layers of kDetailSize x kDetailSize bytes, layer after layer.
std::vector<uint8_t> makeSurfaceTextures();

}  // namespace rs::client
