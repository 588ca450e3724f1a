// Night-sky layers: opaque gradients, tiling star fields and nebula, the side wall.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "assets/art/src/catalog.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

// Writes straight (not premultiplied) colour into an ARGB32 surface, pixel by pixel.
void shadePixels(cairo_t* cr, double w, double h, const std::function<Rgba(int x, int y)>& f) {
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < ih; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < iw; ++x) {
      const Rgba c = f(x, y);
      const double a = std::clamp(c.a, 0.0, 1.0);
      auto q = [&](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
      row[x] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// ---- skies -----------------------------------------------------------------------

struct SkyLook {
  Rgba stops[4];  // top to bottom
  Rgba glow;      // soft light low in the sky
  double glowY;   // fraction of the height
  std::uint64_t seed;
};

void drawSky(cairo_t* cr, double w, double h, const SkyLook& s) {
  TileNoise grain(s.seed, 64, 64);
  TileNoise haze(s.seed + 1, 3, 5);
  shadePixels(cr, w, h, [&](int x, int y) {
    const double t = y / (h - 1);
    Rgba c;
    const double seg = t * 3;
    const int i = std::min(2, static_cast<int>(seg));
    c = mix(s.stops[i], s.stops[i + 1], seg - i);
    // Broad glow and gentle haze break up the flat gradient.
    const double dx = (x - w * 0.5) / w, dy = (y - h * s.glowY) / h;
    const double g = std::exp(-(dx * dx * 2.2 + dy * dy * 9));
    c = mix(c, s.glow, g * s.glow.a);
    const double hz = haze.fbm(x / w * 3, y / h * 5, 3);
    c = mix(c, lighten(c, 0.25), std::max(0.0, hz - 0.5) * 0.5);
    // Dither against banding.
    const double d = (grain.at(x * 0.9, y * 0.9) - 0.5) / 255.0 * 2.0;
    return Rgba{c.r + d, c.g + d, c.b + d, 1};
  });
  // Faint dust of far stars baked into the sky itself.
  Rng rng(s.seed * 31);
  for (int i = 0; i < 260; ++i) {
    circlePath(cr, rng.range(0, w), rng.range(0, h), rng.range(0.4, 1.0));
    setColor(cr, {1, 1, 1, rng.range(0.15, 0.45)});
    cairo_fill(cr);
  }
}

const SkyLook kSkies[6] = {
    {{hex(0x060A2A), hex(0x0E1A4E), hex(0x18327A), hex(0x2C55A8)}, hex(0x6FA0FF, 0.3), 0.85, 101},   // deep blue
    {{hex(0x0E0424), hex(0x260C52), hex(0x4A1E80), hex(0x7A3EAE)}, hex(0xD58CFF, 0.25), 0.8, 102},   // purple
    {{hex(0x031821), hex(0x063545), hex(0x0C5A64), hex(0x22867F)}, hex(0x8CF2E0, 0.22), 0.82, 103},  // teal
    {{hex(0x160838), hex(0x46196A), hex(0xA84476), hex(0xE89080)}, hex(0xFFD0A0, 0.35), 0.92, 104},  // sunset
    {{hex(0x02140E), hex(0x063A2C), hex(0x10624A), hex(0x3A9A6A)}, hex(0xB8FFB0, 0.28), 0.78, 105},  // aurora green
    {{hex(0x1A0410), hex(0x420C2A), hex(0x7A1A3A), hex(0xC0504A)}, hex(0xFFB070, 0.3), 0.88, 106},   // ember red
};

// ---- star fields (tile in both directions) -----------------------------------------

// Calls `draw` at (x, y) and at the copies shifted by the canvas size, so shapes
// crossing an edge reappear on the other side.
void wrapped(double w, double h, double x, double y, double reach, const std::function<void(double, double)>& draw) {
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      const double px = x + ox * w, py = y + oy * h;
      if (px < -reach || px > w + reach || py < -reach || py > h + reach) continue;
      draw(px, py);
    }
}

const Rgba kStarTints[] = {hex(0xFFFFFF), hex(0xFFF3C4), hex(0xCFE4FF), hex(0xFFD6EC), hex(0xD9FFF4)};

void drawStarsFar(cairo_t* cr, double w, double h) {
  Rng rng(201);
  for (int i = 0; i < 420; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h);
    const double r = rng.uniform() < 0.85 ? rng.range(0.6, 1.3) : rng.range(1.3, 2.0);
    const Rgba c = alpha(kStarTints[rng.below(5)], rng.range(0.45, 0.95));
    wrapped(w, h, x, y, 6, [&](double px, double py) {
      if (r > 1.3) radialGlow(cr, px, py, 0, r * 3, alpha(c, 0.35));
      circlePath(cr, px, py, r);
      setColor(cr, c);
      cairo_fill(cr);
    });
  }
}

void drawStarsNear(cairo_t* cr, double w, double h) {
  Rng rng(202);
  for (int i = 0; i < 46; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h);
    const int kind = rng.below(10);
    const double size = rng.range(4, 9);
    const Rgba c = kStarTints[rng.below(5)];
    const double rot = rng.range(-0.3, 0.3);
    wrapped(w, h, x, y, 30, [&](double px, double py) {
      radialGlow(cr, px, py, 0, size * 2.6, alpha(c, 0.45));
      if (kind < 6) {
        twinklePath(cr, px, py, size * 1.3, size * 1.6, 0.2);
      } else {
        starPath(cr, px, py, size, size * 0.5, 5, rot, 0.4);
      }
      setColor(cr, alpha(c, 0.95));
      cairo_fill(cr);
      circlePath(cr, px, py, size * 0.22);
      setColor(cr, hex(0xFFFFFF));
      cairo_fill(cr);
    });
  }
}

void drawNebula(cairo_t* cr, double w, double h) {
  // Periods match the canvas so the clouds wrap.
  TileNoise shape(301, 3, 5);
  TileNoise tint(302, 2, 3);
  const Rgba pink = hex(0xFF8AD0), violet = hex(0x9A7BFF), teal = hex(0x6FE3FF);
  shadePixels(cr, w, h, [&](int x, int y) {
    const double u = x / w, v = y / h;
    const double n = shape.fbm(u * 3, v * 5, 5, 0.55);
    const double t = tint.fbm(u * 2, v * 3, 3);
    const double a = std::clamp((n - 0.42) / 0.35, 0.0, 1.0);
    Rgba c = t < 0.5 ? mix(violet, pink, t * 2) : mix(pink, teal, (t - 0.5) * 2);
    c.a = a * a * (3 - 2 * a) * 0.36;
    return c;
  });
}

// ---- side wall (tiles vertically; the inner, playfield side is x = width) -------------

void drawWall(cairo_t* cr, double w, double h) {
  const double period = 64;
  const double edge = w * 0.5;
  // Glow spilling towards the playfield.
  cairo_pattern_t* glow = cairo_pattern_create_linear(edge, 0, w, 0);
  addStop(glow, 0, hex(0xB9A2FF, 0.5));
  addStop(glow, 1, hex(0xB9A2FF, 0));
  cairo_rectangle(cr, edge, 0, w - edge, h);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);

  // Scalloped cloud bank: one arc per bump, so the outline is a single clean edge.
  auto cloud = [&](double inset, double scale, const Rgba& inner, const Rgba& outer, bool outline) {
    const double step = period / 2, c = step / 2;
    const double bulges[] = {13, 9, 15, 10};  // repeats every 4 bumps = 2 periods; h is a multiple
    const double x0 = edge - inset;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -2 * period);
    cairo_line_to(cr, x0, -2 * period);
    for (int i = -4; i * step < h + 2 * period; ++i) {
      const double b = bulges[((i % 4) + 4) % 4] * scale;
      const double R = (c * c + b * b) / (2 * b);
      const double a = std::asin(c / R);
      cairo_arc(cr, x0 - (R - b), i * step + c, R, -a, a);
    }
    cairo_line_to(cr, 0, h + 2 * period);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, edge + 12, 0);
    addStop(g, 0, outer);
    addStop(g, 1, inner);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (outline) {
      setColor(cr, hex(0xE9E0FF, 0.9));
      cairo_set_line_width(cr, 2.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
  };
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cloud(0, 1.0, hex(0xA996F0), hex(0x2C1A66), true);
  cairo_save(cr);
  cairo_translate(cr, 0, period / 4);
  cloud(12, 0.8, hex(0x7E66D2), hex(0x24145A), false);
  cairo_restore(cr);
  // Twinkles on the cloud bank.
  Rng rng(401);
  for (int i = 0; i < 10; ++i) {
    const double x = rng.range(6, edge - 8), y = rng.range(0, h), s = rng.range(2.5, 5);
    wrapped(w, h, x, y, 10, [&](double px, double py) {
      twinklePath(cr, px, py, s, s * 1.2, 0.22);
      setColor(cr, hex(0xFFFFFF, 0.85));
      cairo_fill(cr);
    });
  }
  cairo_restore(cr);
}

// ---- per-set scenery: a large far planet low in the sky, in the set's own colours ----------------------------

struct FarPlanetLook {
  double cx, cy, r;  // fractions of the width (centre x, radius) and height (centre y)
  Rgba body, rim;
  bool ringed;
  std::uint64_t seed;
};

const FarPlanetLook kFarPlanets[6] = {
    {0.78, 0.86, 0.42, hex(0x3A5FB8), hex(0x9CC8FF), false, 501},
    {0.18, 0.9, 0.5, hex(0x6A3AA8), hex(0xE0A8FF), true, 502},
    {0.82, 0.8, 0.34, hex(0x1C7A78), hex(0x9AFFF0), false, 503},
    {0.25, 0.84, 0.46, hex(0xC05A78), hex(0xFFD0B0), true, 504},
    {0.7, 0.9, 0.52, hex(0x2A8A5A), hex(0xC8FFC0), false, 505},
    {0.3, 0.82, 0.38, hex(0xA83A3A), hex(0xFFC890), true, 506},
};

void drawFarPlanet(cairo_t* cr, double w, double h, const FarPlanetLook& p) {
  // Kept faint and low so it reads as far scenery, never as something to swing at.
  const double cx = p.cx * w, cy = p.cy * h, r = p.r * w * 0.75;
  radialGlow(cr, cx, cy, r * 0.9, r * 1.5, alpha(p.rim, 0.14));
  // Misty body: lit from above, fading into the sky at the bottom.
  cairo_save(cr);
  circlePath(cr, cx, cy, r);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.45, r * 0.1, cx, cy, r);
  addStop(g, 0, alpha(lighten(p.body, 0.3), 0.42));
  addStop(g, 0.7, alpha(p.body, 0.32));
  addStop(g, 1, alpha(darken(p.body, 0.5), 0.26));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Soft bands.
  Rng rng(p.seed);
  for (int i = 0; i < 5; ++i) {
    const double y = cy - r + rng.range(0.2, 1.6) * r;
    cairo_rectangle(cr, cx - r, y, 2 * r, rng.range(0.04, 0.12) * r);
    setColor(cr, alpha(lighten(p.body, 0.2), rng.range(0.05, 0.1)));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  circlePath(cr, cx, cy, r);
  setColor(cr, alpha(p.rim, 0.22));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (p.ringed) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.25);
    cairo_scale(cr, 1, 0.22);
    circlePath(cr, 0, 0, r * 1.6);
    setColor(cr, alpha(p.rim, 0.2));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// ---- stage titles: a ribbon with the stage number, shown as a stage begins ----------------------------------

void drawStageTitle(cairo_t* cr, double w, double h, int stage) {
  const double pad = h * 0.1;
  roundedRectPath(cr, pad, pad * 1.6, w - 2 * pad, h - 3.2 * pad, (h - 3.2 * pad) / 2);
  cairo_pattern_t* g = vGradient(pad, h - pad, hex(0x4A2A8A, 0.88), hex(0x221250, 0.88));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFE08A, 0.95));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  TextStyle s;
  s.top = hex(0xFFFFFF);
  s.bottom = hex(0xFFE6A0);
  s.outline = hex(0x5A2A10);
  fitText(cr, "STAGE " + std::to_string(stage), w * 0.2, h * 0.22, w * 0.6, h * 0.56, s);
  for (int side = -1; side <= 1; side += 2) {
    const double sx = side < 0 ? w * 0.12 : w * 0.88;
    starPath(cr, sx, h * 0.5, h * 0.22, h * 0.1, 5, 0, 0.3);
    setColor(cr, hex(0xFFE066));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xB8741A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void drawWhite(cairo_t* cr, double, double) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

}  // namespace

ArtList backgroundArt() {
  using C = cairo_t*;
  ArtList list;
  const char* moods[] = {"deep blue", "purple", "teal", "sunset pink", "aurora green", "ember red"};
  for (int i = 0; i < 6; ++i) {
    // The set's far planet is painted into its sky: one opaque picture per set keeps the background to a
    // single full-screen draw under the drifting layers.
    list.push_back({"bg/sky_0" + std::to_string(i + 1), 540, 960,
                    [i](C cr, double w, double h) {
                      drawSky(cr, w, h, kSkies[i]);
                      drawFarPlanet(cr, w, h, kFarPlanets[i]);
                    },
                    kOpaque, std::string(moods[i]) + ", sky of background set BG0" + std::to_string(i + 1)});
  }
  for (int i = 1; i <= 18; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "bg/stage_title_%02d", i);
    list.push_back({path, 480, 120, [i](C cr, double w, double h) { drawStageTitle(cr, w, h, i); }});
  }
  const ArtList rest = {
      {"bg/stars_far", 540, 960, drawStarsFar, kTileX | kTileY},
      {"bg/stars_near", 540, 960, drawStarsNear, kTileX | kTileY},
      {"bg/nebula", 540, 960, drawNebula, kTileX | kTileY},
      {"sprite/Wall", 64, 512, drawWall, kTileY,
       "left wall: outside at x=0, playfield side at x=64; flip for the right"},
      {"sprite/white", 8, 8, drawWhite, kOpaque},
  };
  for (const auto& e : rest) list.push_back(e);
  return list;
}

}  // namespace art
