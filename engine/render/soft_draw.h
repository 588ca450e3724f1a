#pragma once
// CPU drawing of a transformed texture for SDL's software renderer. SDL turns a texture by scaling it to its
// full destination size, rotating all of it and blending the result, however little of it is on screen: a
// turned sprite a few hundred pixels wide costs tens of milliseconds, and one that reaches past the picture
// far more. Here the texture is resampled once, bilinearly, into only the visible pixels of its destination,
// with the colour modulation applied on the way, and that patch is blended 1:1.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"

struct SDL_Rect;
struct SDL_Vertex;

namespace eng {

struct DrawContext;

// The texture mapped onto the screen parallelogram whose corner at the texture's top-left texel edge is
// `origin`, with `ex` the screen vector along the texture's rows (left to right, its full width) and `ey` the
// one down its columns (its full height); pixels of the screen, y down. Returns false when it cannot draw
// this way (not a software renderer, no CPU pixels, degenerate shape); the caller then draws through SDL.
bool drawTransformedSoft(const DrawContext& ctx, const Texture& tex, Vec2 origin, Vec2 ex, Vec2 ey, Rgba8 mod);

// Triangles with SDL's vertex layout (screen pixels, colour, texture coordinates 0..1 with v down), blended
// in order. SDL's software rasteriser walks every triangle's whole bounding box through its slowest blending
// path: a ribbon of long thin triangles (a sweep trail) costs milliseconds. Same fallback rule as above.
bool drawTrianglesSoft(const DrawContext& ctx, const Texture& tex, const std::vector<SDL_Vertex>& verts,
                       const std::vector<int>& idx);

// The texels `src` of a texture copied 1:1 onto the picture with their top-left corner at pixel (x, y), inside
// the renderer's clip: blended by their alpha, or copied as they are when `blend` is false. The result is
// SDL's own blit to the bit, but written straight into the picture's memory and skipping the texture's clear
// runs (a star layer is mostly clear). False when the picture is not in memory or the texture has no CPU
// pixels: the caller then copies through SDL. Texture colour and alpha modulation are not applied.
bool blitSoft(const DrawContext& ctx, const Texture& tex, const SDL_Rect& src, int x, int y, bool blend);

}  // namespace eng
