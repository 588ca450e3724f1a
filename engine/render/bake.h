#pragma once
// The resized, mirrored and modulated copies of textures that TextureCache::baked() keeps: bilinear with the edges
// clamped (SDL's linear scaling), the modulation applied to each channel. RGBA32 in and out.
#include <cstdint>

#include "engine/render/texture_cache.h"

namespace eng {

// Fills look.width x look.height pixels at `dst` (`dstStride` words a row) from `src`.
void bakeLook(const TextureCache::Texels& src, std::uint32_t* dst, int dstStride, const TextureCache::Look& look);

// The same picture, one pixel at a time: the arithmetic bakeLook must match byte for byte (kept for the tests).
void bakeLookPerPixel(const TextureCache::Texels& src, std::uint32_t* dst, int dstStride,
                      const TextureCache::Look& look);

}  // namespace eng
