#pragma once
// Base of everything the Renderer draws, and the per-camera drawing context handed to it.
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Camera;
class Engine;

// One camera's view of the world while it draws. World units, y up; screen pixels, y down.
struct DrawContext {
  Engine& engine;
  SDL_Renderer* sdl;
  TextureCache& textures;
  const Camera& camera;
  Vec2 cameraPos;
  float ppu = 1;  // screen pixels per world unit
  int width = 0, height = 0;
  SDL_Surface* picture = nullptr;  // the picture's pixels, when the software renderer draws into memory

  Vec2 toScreen(Vec3 w) const {
    return {width * 0.5f + (w.x - cameraPos.x) * ppu, height * 0.5f - (w.y - cameraPos.y) * ppu};
  }
  Vec2 toScreen(Vec2 w) const { return toScreen(Vec3{w.x, w.y, 0}); }
  Texture texture(std::string_view path) const;
  // Whether a circle in world units can touch the picture (cheap culling before the costly software paths).
  bool mayShow(Vec2 centre, float radius) const {
    const float hw = width * 0.5f / ppu + radius, hh = height * 0.5f / ppu + radius;
    return std::fabs(centre.x - cameraPos.x) <= hw && std::fabs(centre.y - cameraPos.y) <= hh;
  }
  // The same for a box of these half extents round the centre.
  bool mayShowBox(Vec2 centre, Vec2 half) const {
    const float hw = width * 0.5f / ppu + half.x, hh = height * 0.5f / ppu + half.y;
    return std::fabs(centre.x - cameraPos.x) < hw && std::fabs(centre.y - cameraPos.y) < hh;
  }
};

class RenderComponent : public Component {
 public:
  RenderComponent();
  RenderComponent(const RenderComponent& o);
  // A reused copy takes the fields and, like a new copy, draws after every renderer made before it.
  RenderComponent& operator=(const RenderComponent& o);
  ~RenderComponent() override;

  // Separate from `enabled` so blinking never fights the game's own enable logic.
  bool visible = true;
  // Among renderers at the same depth, higher orders draw later (on top); equal orders keep creation order.
  int sortingOrder = 0;

  virtual void draw(DrawContext& ctx) = 0;
  // The texture the next draw loads first, if it is sure to (the Renderer decodes a new scene's pictures side
  // by side before drawing them). Empty when none or when not sure.
  virtual std::string_view texturePath() const { return {}; }
  // World z of the drawing: larger is farther and drawn first.
  virtual float sortDepth() const { return gameObject().position().z; }

  // Drawn at all: visible, enabled, on an active scene object of this engine.
  bool shouldDraw(const Engine& e) const;

  // Appends every render component alive on this thread, in creation order (the Renderer filters them).
  static void collect(std::vector<RenderComponent*>& out);
  // Room for `more` render components on this thread beyond those alive now, taken before the first frame so
  // that a scene build does not grow the list (a copy of a large block, on fresh pages).
  static void reserveMore(size_t more);

 private:
  void enrol();
  void unenrol();
  static void pack();  // drops the registry's holes, keeping the order
  size_t slot_ = 0;
};

// Shared drawing helpers.
// World-space quad (corners counter-clockwise from bottom-left) with UVs spanning [uv0, uv1]; UVs beyond
// [0,1] repeat the texture (the quad is cut at every texture seam, as SDL's geometry has no wrap mode).
// uv (0,0) is the texture's bottom-left. No texture: a plain colour quad.
void drawTiledQuad(const DrawContext& ctx, const Texture& tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color c);

// A ribbon through points (lines, trails). Texture u runs along the length, v across it.
struct RibbonPoint {
  Vec2 pos;
  float width = 0.1f;
  Color color;
};
enum class TextureMode { Stretch, Tile };
void drawRibbon(const DrawContext& ctx, const Texture& tex, const std::vector<RibbonPoint>& pts, TextureMode mode,
                float tileLength);

}  // namespace eng
