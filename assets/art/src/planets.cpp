// Planets: shaded spheres with bands, craters, spots and optional rings.
//
// Every sphere's diameter equals the canvas height and is centred, so the game can
// size a planet by its circle collider alone; ring planets are wider than tall.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/art/src/catalog.h"
#include "assets/art/src/motifs.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

constexpr double kRingFlat = 0.3;    // ring ellipse height / width
constexpr double kRingInner = 1.04;  // inner ring edge in sphere radii

struct PlanetLook {
  Rgba base;
  Rgba bandA;  // alternating band colours
  Rgba bandB;
  Rgba detail;  // craters or spots
  Rgba outline;
  int bands = 0;      // number of latitude bands
  double wobble = 0;  // waviness of the band edges (fraction of radius)
  int craters = 0;
  int spots = 0;
  double axisTilt = -0.25;  // radians, band slant
  bool ring = false;
  Rgba ringA, ringB;
  std::uint64_t seed = 1;
};

// Latitude line of a sphere whose pole leans towards the viewer by `lean`:
// y offset of the line at horizontal position x (all in radii).
double latitudeY(double lat, double lean, double x) {
  const double c = std::cos(lat);
  const double u = c > 1e-6 ? std::clamp(x / c, -1.0, 1.0) : 0.0;
  return std::sin(lat) * std::cos(lean) + c * std::sin(lean) * std::sqrt(1 - u * u);
}

void bandPath(cairo_t* cr, double r, double lat0, double lat1, double lean, double wobble, double phase) {
  const int n = 64;
  auto edge = [&](double lat, double x, double ph) {
    return r * (latitudeY(lat, lean, x) + wobble * std::sin(x * 5.5 + ph) * std::cos(lat));
  };
  cairo_new_sub_path(cr);
  for (int i = 0; i <= n; ++i) {
    const double x = -1.05 + 2.1 * i / n;
    cairo_line_to(cr, x * r, edge(lat0, x, phase));
  }
  for (int i = n; i >= 0; --i) {
    const double x = -1.05 + 2.1 * i / n;
    cairo_line_to(cr, x * r, edge(lat1, x, phase + 1.7));
  }
  cairo_close_path(cr);
}

// Points on the visible half of the sphere, kept away from the rim.
struct SurfacePoint {
  double x, y, z;  // unit sphere, z towards the viewer
};

SurfacePoint randomSurface(Rng& rng, double minZ) {
  for (;;) {
    const double x = rng.range(-1, 1), y = rng.range(-1, 1);
    const double d = x * x + y * y;
    if (d >= 1) continue;
    const double z = std::sqrt(1 - d);
    if (z >= minZ) return {x, y, z};
  }
}

void drawCrater(cairo_t* cr, const SurfacePoint& p, double r, double size, const PlanetLook& look) {
  // Foreshortened along the direction to the sphere's centre.
  const double ang = std::atan2(p.y, p.x);
  cairo_save(cr);
  cairo_translate(cr, p.x * r, p.y * r);
  cairo_rotate(cr, ang);
  cairo_scale(cr, std::max(p.z, 0.3), 1);
  const double s = size * r;
  // Dark bowl, lighter lip on the lit (upper left) side is the far rim's inside.
  circlePath(cr, 0, 0, s);
  setColor(cr, alpha(darken(look.detail, 0.15), 0.9));
  cairo_fill(cr);
  cairo_restore(cr);

  cairo_save(cr);
  cairo_translate(cr, p.x * r, p.y * r);
  cairo_rotate(cr, ang);
  cairo_scale(cr, std::max(p.z, 0.3), 1);
  cairo_rotate(cr, -ang);
  // Shadow inside the bowl on the upper-left, highlight on the lower-right lip.
  cairo_save(cr);
  circlePath(cr, 0, 0, s);
  cairo_clip(cr);
  circlePath(cr, s * 0.28, s * 0.28, s * 0.95);
  setColor(cr, alpha(look.detail, 1.0));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, s, -0.2, kPi * 0.75);
  setColor(cr, alpha(lighten(look.base, 0.55), 0.9));
  cairo_set_line_width(cr, s * 0.22);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ringPath(cairo_t* cr, double rx, double ry) { ellipsePath(cr, 0, 0, rx, ry); }

// One half of the ring (back = the half behind the sphere).
void drawRingHalf(cairo_t* cr, double w, double h, const PlanetLook& look, bool back) {
  const double cx = w / 2, cy = h / 2;
  const double outerX = w / 2 - 4, outerY = outerX * kRingFlat;
  const double innerX = h / 2 * kRingInner, innerY = innerX * kRingFlat;
  const double tilt = -0.2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  cairo_rectangle(cr, -w, back ? -h : 0, 2 * w, h);
  cairo_clip(cr);

  // Bands of the ring from the inner edge outwards.
  const int n = 5;
  for (int i = 0; i < n; ++i) {
    const double t0 = double(i) / n, t1 = double(i + 1) / n;
    const double ax = innerX + (outerX - innerX) * t0, ay = innerY + (outerY - innerY) * t0;
    const double bx = innerX + (outerX - innerX) * t1, by = innerY + (outerY - innerY) * t1;
    ringPath(cr, bx, by);
    ringPath(cr, ax, ay);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Rgba c = (i % 2 == 0) ? look.ringA : look.ringB;
    if (i == 2) c = lighten(c, 0.35);
    if (back) c = darken(c, 0.18);
    setColor(cr, alpha(c, i == n - 1 ? 0.8 : 0.95));
    cairo_fill(cr);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Sheen along the front.
  if (!back) {
    cairo_save(cr);
    cairo_scale(cr, (outerX + innerX) / 2, (outerY + innerY) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, kPi * 0.55, kPi * 0.85);
    cairo_restore(cr);
    setColor(cr, {1, 1, 1, 0.5});
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  ringPath(cr, outerX, outerY);
  ringPath(cr, innerX, innerY);
  setColor(cr, look.outline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawSphere(cairo_t* cr, double cx, double cy, double r, const PlanetLook& look) {
  const double lw = 3.5;
  const double R = r - lw / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  circlePath(cr, 0, 0, R);
  cairo_clip(cr);

  setColor(cr, look.base);
  cairo_paint(cr);

  Rng rng(look.seed);
  // Bands between latitudes, drawn in the slanted frame of the planet's axis.
  if (look.bands > 0) {
    cairo_save(cr);
    cairo_rotate(cr, look.axisTilt);
    const double lean = 0.35;
    for (int i = 0; i < look.bands; ++i) {
      const double span = kPi / (look.bands + 1);
      const double lat0 = -kPi / 2 + span * (i + 0.6) + rng.range(-0.08, 0.08);
      const double lat1 = lat0 + span * rng.range(0.45, 0.75);
      bandPath(cr, R, lat0, lat1, lean, look.wobble, rng.range(0, 6.28));
      setColor(cr, alpha(i % 2 == 0 ? look.bandA : look.bandB, 0.9));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }

  for (int i = 0; i < look.spots; ++i) {
    const SurfacePoint p = randomSurface(rng, 0.35);
    const double s = rng.range(0.06, 0.15) * R;
    cairo_save(cr);
    cairo_translate(cr, p.x * R, p.y * R);
    cairo_rotate(cr, std::atan2(p.y, p.x));
    cairo_scale(cr, p.z, 1);
    circlePath(cr, 0, 0, s);
    setColor(cr, alpha(look.detail, 0.85));
    cairo_fill(cr);
    circlePath(cr, -s * 0.25, -s * 0.25, s * 0.45);
    setColor(cr, alpha(lighten(look.detail, 0.5), 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
  }

  for (int i = 0; i < look.craters; ++i) {
    const SurfacePoint p = randomSurface(rng, 0.3);
    drawCrater(cr, p, R, rng.range(0.07, 0.17), look);
  }

  // Ball shading: bright upper left, deep lower right.
  cairo_pattern_t* shade = cairo_pattern_create_radial(-R * 0.4, -R * 0.45, 0, 0, 0, R);
  addStop(shade, 0, {1, 1, 1, 0.3});
  addStop(shade, 0.35, {1, 1, 1, 0.0});
  addStop(shade, 0.75, alpha(darken(look.base, 0.5), 0.18));
  addStop(shade, 1, alpha(darken(look.base, 0.6), 0.55));
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);

  // Reflected light along the lower-right rim.
  cairo_pattern_t* rim = cairo_pattern_create_linear(-R * 0.3, -R * 0.3, R * 0.8, R * 0.8);
  addStop(rim, 0, alpha(lighten(look.base, 0.6), 0));
  addStop(rim, 1, alpha(lighten(look.base, 0.6), 0.85));
  circlePath(cr, 0, 0, R);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, R * 0.09);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);

  // Gloss.
  gloss(cr, -R * 0.42, -R * 0.48, R * 0.3, R * 0.16, 0.75, -0.75);
  gloss(cr, -R * 0.66, -R * 0.16, R * 0.06, R * 0.06, 0.8);
  cairo_restore(cr);

  circlePath(cr, cx, cy, R);
  setColor(cr, look.outline);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
}

void drawPlanet(cairo_t* cr, double w, double h, const PlanetLook& look) {
  if (look.ring) drawRingHalf(cr, w, h, look, true);
  drawSphere(cr, w / 2, h / 2, h / 2, look);
  if (look.ring) {
    // Ring shadow falling on the sphere just below the front arc.
    cairo_save(cr);
    circlePath(cr, w / 2, h / 2, h / 2 - 3.5);
    cairo_clip(cr);
    cairo_translate(cr, w / 2, h / 2 + h * 0.05);
    cairo_rotate(cr, -0.2);
    const double ox = w / 2 - 4, ix = h / 2 * kRingInner;
    cairo_rectangle(cr, -w, 0, 2 * w, h);
    cairo_clip(cr);
    ellipsePath(cr, 0, 0, ox, ox * kRingFlat);
    ellipsePath(cr, 0, 0, ix, ix * kRingFlat);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, alpha(darken(look.base, 0.7), 0.25));
    cairo_fill(cr);
    cairo_restore(cr);
    drawRingHalf(cr, w, h, look, false);
  }
}

PlanetLook look(std::uint32_t base, std::uint32_t a, std::uint32_t b, std::uint32_t detail, std::uint32_t outline,
                int bands, double wobble, int craters, int spots, std::uint64_t seed) {
  PlanetLook l;
  l.base = hex(base);
  l.bandA = hex(a);
  l.bandB = hex(b);
  l.detail = hex(detail);
  l.outline = hex(outline);
  l.bands = bands;
  l.wobble = wobble;
  l.craters = craters;
  l.spots = spots;
  l.seed = seed;
  return l;
}

PlanetLook withRing(PlanetLook l, std::uint32_t a, std::uint32_t b) {
  l.ring = true;
  l.ringA = hex(a);
  l.ringB = hex(b);
  return l;
}

// One palette per numbered planet; the stage table picks them by number.
const PlanetLook& numberedLook(int i) {
  static const PlanetLook looks[12] = {
      look(0xFF8FB1, 0xFFC4D6, 0xFF6D98, 0xFFE3EC, 0x9C2D5A, 5, 0.03, 0, 5, 11),  // strawberry
      look(0x7FE0B5, 0xA9F2D2, 0x5CCB9C, 0x4DB489, 0x1F7558, 0, 0, 7, 0, 12),     // mint
      withRing(look(0xB79CFF, 0xD8CBFF, 0x9A7CF2, 0xE9E1FF, 0x4E3396, 4, 0.02, 0, 0, 13), 0xFFD37A,
               0xFFB04D),                                                         // lavender
      look(0x7CC8FF, 0xE0F3FF, 0xA9DCFF, 0xBDE6FF, 0x23609C, 4, 0.08, 3, 0, 14),  // ice
      look(0xFFA552, 0xFFD08A, 0xF07B3F, 0xFFE1B0, 0x9A431A, 6, 0.06, 0, 0, 15),  // tangerine
      look(0x3FC1C9, 0x67D6DC, 0x2AA5B0, 0x9BEA9F, 0x135E6E, 2, 0.04, 0, 8, 16),  // ocean
      withRing(look(0xF46FD0, 0xFFA6E6, 0xD94FB7, 0xFFD3F2, 0x7E1F6C, 3, 0.05, 0, 3, 17), 0x8FF3FF,
               0x55CCF0),                                                         // magenta
      look(0xFFE066, 0xFFF0A6, 0xFFD03D, 0xF0BE38, 0x9A6A0C, 0, 0, 8, 0, 18),     // lemon
      look(0x7B5CD6, 0x9B82EA, 0x6346BF, 0xC8B5FF, 0x2E1D70, 3, 0.03, 4, 4, 19),  // grape
      look(0x5CE1E6, 0xB6F7F9, 0x2FB5C9, 0xDDFBFC, 0x15636F, 5, 0.09, 0, 0, 20),  // aqua
      withRing(look(0xFFB39A, 0xFFD5C6, 0xF28F74, 0xFFE7DE, 0x94422E, 4, 0.03, 2, 0, 21), 0xE9D5FF, 0xB995FF),  // peach
      look(0xF2545B, 0xFF9A9E, 0xD63C47, 0xC7363F, 0x74121E, 2, 0.03, 5, 0, 22),                                // ruby
  };
  return looks[i];
}

void drawBonusPlanet(cairo_t* cr, double w, double h) {
  PlanetLook l = look(0xFFC93C, 0xFFE98A, 0xF5A623, 0xFFF3C4, 0x8A5200, 4, 0.05, 0, 0, 31);
  drawSphere(cr, w / 2, h / 2, h / 2, l);
  // Embossed star emblem and twinkles make it read as a prize.
  cairo_save(cr);
  circlePath(cr, w / 2, h / 2, h / 2 - 4);
  cairo_clip(cr);
  radialGlow(cr, w / 2, h / 2, 0, h * 0.45, hex(0xFFF6C8, 0.7));
  cairo_restore(cr);
  StarLook star;
  star.light = hex(0xFFFBE0);
  star.mid = hex(0xFFD84A);
  star.deep = hex(0xFFA81C);
  star.outline = hex(0xB86A04);
  star.face = false;
  drawCuteStar(cr, w / 2, h / 2 + h * 0.01, h * 0.3, star);
  const double tw[][3] = {{0.22, 0.3, 0.09}, {0.76, 0.24, 0.06}, {0.8, 0.72, 0.08}, {0.3, 0.78, 0.05}};
  for (auto& t : tw) {
    twinklePath(cr, w * t[0], h * t[1], h * t[2], h * t[2], 0.25);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
}

void drawCoinPlanet(cairo_t* cr, double w, double h) {
  PlanetLook l = look(0x4FD1A5, 0x86E8C4, 0x36B58A, 0xB5F5DD, 0x146B50, 4, 0.04, 0, 0, 32);
  drawSphere(cr, w / 2, h / 2, h / 2, l);
  // Soft drop shadow under the emblem so it sits on the surface.
  shapeGlow(cr, w, h, 10, hex(0x0B3B2C, 0.45), [&](cairo_t* t) {
    circlePath(t, w / 2 + 4, h / 2 + 7, h * 0.3);
    cairo_fill(t);
  });
  drawCoinFace(cr, w / 2, h / 2, h * 0.3);
}

void drawUnclearedOverlay(cairo_t* cr, double w, double h) {
  // A soft white halo on the inside of the rim; tinted by the game to mark danger.
  const double r = h / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, r * 0.6, w / 2, h / 2, r);
  addStop(p, 0, {1, 1, 1, 0});
  addStop(p, 0.75, {1, 1, 1, 0.35});
  addStop(p, 0.96, {1, 1, 1, 0.9});
  addStop(p, 1, {1, 1, 1, 0});
  cairo_set_source(cr, p);
  circlePath(cr, w / 2, h / 2, r);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

ArtList planetArt() {
  ArtList list;
  for (int i = 0; i < 12; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "sprite/planet_%02d", i + 1);
    const PlanetLook& l = numberedLook(i);
    const int w = l.ring ? 384 : 256;
    list.push_back({path, w, 256, [i](cairo_t* cr, double w, double h) { drawPlanet(cr, w, h, numberedLook(i)); },
                    kNone, l.ring ? "ringed: sphere of diameter 256 centred, ring reaches the sides" : ""});
  }
  list.push_back({"sprite/planet_bonus", 256, 256, drawBonusPlanet});
  list.push_back({"sprite/planet_coin", 256, 256, drawCoinPlanet});
  list.push_back({"sprite/planet_uncleared_overlay", 256, 256, drawUnclearedOverlay, kNone,
                  "white rim halo to lay over any planet and tint"});
  return list;
}

}  // namespace art
