#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/object.h"

namespace eng {

void SpriteRenderer::draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  const Texture tex = ctx.texture(sprite);
  if (!tex) return;
  const Mat4 m = gameObject().worldMatrix();
  // The rectangle's edges in world space; their lengths and direction give size and rotation.
  const Vec3 ax3 = m.transformVector({size.x, 0, 0});
  const Vec3 ay3 = m.transformVector({0, size.y, 0});
  const Vec2 ax = ax3.xy(), ay = ay3.xy();
  const float wWorld = ax.length(), hWorld = ay.length();
  if (wWorld < 1e-6f || hWorld < 1e-6f) return;
  const Vec3 centre3 = m.transformPoint({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0});
  const Vec2 centre = centre3.xy();
  if (!ctx.mayShow(centre, (wWorld + hWorld) * 0.5f)) return;

  // A mirrored transform (negative scale, a half turn about y) shows the texture flipped.
  const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  int flip = SDL_FLIP_NONE;
  if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
  if (flipY != mirrored) flip ^= SDL_FLIP_VERTICAL;
  const double angle = -std::atan2(ax.y, ax.x) * double(kRadToDeg);  // SDL turns clockwise on screen

  const Vec2 c = ctx.toScreen(centre);
  const float w = wWorld * ctx.ppu, h = hWorld * ctx.ppu;
  const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  auto b = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
  SDL_SetTextureColorMod(tex.sdl, b(color.r), b(color.g), b(color.b));
  SDL_SetTextureAlphaMod(tex.sdl, b(color.a));
  if (std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(ctx.sdl, tex.sdl, nullptr, &dst);
  else
    SDL_RenderCopyExF(ctx.sdl, tex.sdl, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
}

}  // namespace eng
