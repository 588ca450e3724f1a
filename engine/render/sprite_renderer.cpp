#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/object.h"
#include "engine/render/soft_draw.h"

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
  // The turned rectangle's bounding box: a tall layer tile just above the screen must not count as showing.
  if (!ctx.mayShowBox(centre, {(std::fabs(ax.x) + std::fabs(ay.x)) * 0.5f, (std::fabs(ax.y) + std::fabs(ay.y)) * 0.5f}))
    return;

  // A mirrored transform (negative scale, a half turn about y) shows the texture flipped.
  const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  int flip = SDL_FLIP_NONE;
  if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
  if (flipY != mirrored) flip ^= SDL_FLIP_VERTICAL;
  const double angle = -std::atan2(ax.y, ax.x) * double(kRadToDeg);  // SDL turns clockwise on screen

  const Vec2 c = ctx.toScreen(centre);
  const float w = wWorld * ctx.ppu, h = hWorld * ctx.ppu;
  auto b = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
  const Rgba8 mod{b(color.r), b(color.g), b(color.b), b(color.a)};
  if (mod.a == 0) return;  // blends to nothing
  const bool upright = std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE;
  if (ctx.textures.software()) {
    // The texture's top-left corner and its row and column directions on screen.
    const Vec2 sx = flipX ? Vec2{-ax.x, ax.y} : Vec2{ax.x, -ax.y};
    const Vec2 sy = flipY ? Vec2{ay.x, -ay.y} : Vec2{-ay.x, ay.y};
    const Vec2 ex = sx * ctx.ppu, ey = sy * ctx.ppu;
    constexpr float kStraight = 1e-3f, kSmall = 48 * 48;
    const bool axisAligned = std::fabs(ex.y) < kStraight && std::fabs(ey.x) < kStraight;
    if (w * h > kSmall) {
      // A large picture that keeps its size and tint (background layers, a steady glow): SDL blits a baked
      // copy 1:1 several times faster than it scales or modulates one.
      if (axisAligned) {
        TextureCache::Look look;
        look.mod = mod;
        look.width = int(std::lround(w));
        look.height = int(std::lround(h));
        look.flipX = ex.x < 0;
        look.flipY = ey.y < 0;
        const Texture baked = ctx.textures.baked(tex, look);
        if (baked.sdl != tex.sdl || (look.mod == Rgba8{255, 255, 255, 255} && !look.flipX && !look.flipY &&
                                     look.width == tex.width && look.height == tex.height)) {
          const SDL_Rect dst{int(std::lround(c.x - float(look.width) * 0.5f)),
                             int(std::lround(c.y - float(look.height) * 0.5f)), look.width, look.height};
          const bool opaqueCopy = baked.sdl == tex.sdl && tex.opaque;
          if (blitSoft(ctx, baked, {0, 0, look.width, look.height}, dst.x, dst.y, !opaqueCopy)) return;
          SDL_SetTextureColorMod(baked.sdl, 255, 255, 255);
          SDL_SetTextureAlphaMod(baked.sdl, 255);
          const bool copy = baked.sdl == tex.sdl && tex.opaque;
          if (copy) SDL_SetTextureBlendMode(tex.sdl, SDL_BLENDMODE_NONE);
          SDL_RenderCopy(ctx.sdl, baked.sdl, nullptr, &dst);
          if (copy) SDL_SetTextureBlendMode(tex.sdl, SDL_BLENDMODE_BLEND);
          return;
        }
      }
      if (drawTransformedSoft(ctx, tex, c - ex * 0.5f - ey * 0.5f, ex, ey, mod)) return;
    } else if (!upright) {
      if (drawTransformedSoft(ctx, tex, c - ex * 0.5f - ey * 0.5f, ex, ey, mod)) return;
    }
  }
  const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  SDL_SetTextureColorMod(tex.sdl, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(tex.sdl, mod.a);
  if (upright) SDL_RenderCopyF(ctx.sdl, tex.sdl, nullptr, &dst);
  else SDL_RenderCopyExF(ctx.sdl, tex.sdl, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
}

}  // namespace eng
