// Field effects: star markers, coins, meteors, the rope and its anchor, particles.
#include <algorithm>
#include <cmath>

#include "assets/art/src/catalog.h"
#include "assets/art/src/motifs.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

// ---- star markers -------------------------------------------------------------

void drawClearStar(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, 0, w / 2, hex(0xFFE66B, 0.85));
  // The callback draws on the context it is handed, t, not on cr. Its star is nearly the size of
  // the one painted next (0.4 against 0.41 of w), so the glow hugs that star's edge.
  shapeGlow(cr, w, h, 6, hex(0xFFF7C0, 0.9), [&](cairo_t* t) {
    starPath(t, w / 2, h / 2 + w * 0.03, w * 0.4, w * 0.2, 5, 0, 0.5);
    cairo_fill(t);
  });
  drawCuteStar(cr, w / 2, h / 2, w * 0.41, StarLook{});
}

// Paints from back to front: hue halo, white glow, then the star. The glow shape and the star's
// centre and size equal those of drawClearStar, so on equal canvases the two markers line up.
void drawRainbowStar(cairo_t* cr, double w, double h) {
  // Halo that cycles through the hues around the star.
  const std::uint32_t hues[] = {0xFF7AA2, 0xFFB35C, 0xFFEA6B, 0x86EE94, 0x6FD3FF, 0xA98CFF};
  for (int i = 0; i < 6; ++i) {
    // Starts straight up, since y grows downwards, and turns 60 degrees a step, so six hues close
    // the circle. Each glow sits 0.17 of w out with a radius of 0.33, which together reach 0.5: on
    // a square canvas the halo ends right at the border.
    const double a = -kPi / 2 + i * kPi / 3;
    radialGlow(cr, w / 2 + std::cos(a) * w * 0.17, h / 2 + std::sin(a) * h * 0.17, 0, w * 0.33, hex(hues[i], 0.55));
  }
  shapeGlow(cr, w, h, 6, hex(0xFFFFFF, 0.9), [&](cairo_t* t) {
    starPath(t, w / 2, h / 2 + w * 0.03, w * 0.4, w * 0.2, 5, 0, 0.5);
    cairo_fill(t);
  });
  // Keeps the StarLook defaults apart from the two fields set here.
  StarLook look;
  look.rainbow = true;
  look.outline = hex(0x7A3FB8);
  drawCuteStar(cr, w / 2, h / 2, w * 0.41, look);
}

// Builds one outline, splits it into triangles that meet at an inner point, then strokes the
// outline over them so that it covers their outer edges.
void drawStarPiece(cairo_t* cr, double w, double h) {
  // One tip of a crystal star with a broken base, faceted.
  radialGlow(cr, w / 2, h / 2, 0, w / 2, hex(0xB8F0FF, 0.7));
  const double cx = w / 2, top = h * 0.04, bot = h * 0.95;
  // Runs clockwise on the screen from the tip. The facet loop pairs neighbours in this order, so
  // points must be added in sequence around the edge. At 64 x 64 the tip is at (32, 2.6) and the
  // right corner at (55.7, 53.1).
  const std::vector<std::pair<double, double>> outline = {{cx, top},
                                                          {cx + w * 0.37, bot - h * 0.12},
                                                          {cx + w * 0.16, bot - h * 0.03},
                                                          {cx + w * 0.03, bot},
                                                          {cx - w * 0.14, bot - h * 0.07},
                                                          {cx - w * 0.37, bot - h * 0.14}};
  // Adds one closed polygon to the path and leaves painting to the caller. The new sub-path drops
  // the current point, so the first cairo_line_to acts as a move and no stray line joins the
  // polygon to earlier drawing.
  auto poly = [&](const std::vector<std::pair<double, double>>& p) {
    cairo_new_sub_path(cr);
    for (auto& q : p) cairo_line_to(cr, q.first, q.second);
    cairo_close_path(cr);
  };
  const std::pair<double, double> mid = {cx + w * 0.01, h * 0.64};
  // Facets: light on the left, deeper on the right.
  const Rgba facets[] = {hex(0xE4FBFF), hex(0xA6E4FF), hex(0x7FC4FF), hex(0xC9B6FF), hex(0xF3D4FF)};
  // One triangle per outline edge, with the modulo joining the last point back to the tip. Six
  // edges share five colours, so edge 5 wraps to facets[0], the colour of edge 0: the two long
  // sides that meet at the tip match.
  for (size_t i = 0; i < outline.size(); ++i) {
    poly({outline[i], outline[(i + 1) % outline.size()], mid});
    setColor(cr, facets[i % 5]);
    cairo_fill(cr);
  }
  poly(outline);
  setColor(cr, hex(0x4A58B8));
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The ridge starts 4 px below the tip so that the white line stays clear of the outline's
  // corner.
  cairo_move_to(cr, cx, top + 4);
  cairo_line_to(cr, mid.first, mid.second);
  setColor(cr, {1, 1, 1, 0.8});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  twinklePath(cr, cx - w * 0.08, h * 0.38, w * 0.12, w * 0.12, 0.22);
  setColor(cr, {1, 1, 1, 0.95});
  cairo_fill(cr);
}

// ---- coins ------------------------------------------------------------------------

void drawCoin(cairo_t* cr, double w, double h) {
  drawCoinFace(cr, w / 2, h / 2, std::min(w, h) / 2);
  twinklePath(cr, w * 0.74, h * 0.24, w * 0.11, w * 0.11, 0.22);
  setColor(cr, {1, 1, 1, 0.95});
  cairo_fill(cr);
}

// Same centre and radius as drawCoin, so the two views can replace each other in place. The extra
// 0.38 is an argument the front view leaves at its default, and the twinkle is left out.
void drawCoinSide(cairo_t* cr, double w, double h) { drawCoinFace(cr, w / 2, h / 2, std::min(w, h) / 2, 0.38); }

// ---- meteors -------------------------------------------------------------------

struct MeteorLook {
  // Indexed in step with the scales and lens tables in drawMeteor, so the order here is also the
  // paint order. The last colour is used for the embers too.
  Rgba flames[4];  // outer to core
  Rgba glow;
  Rgba rock, rockDark, hot, outline;
};

// Pixel positions on a 192 x 96 canvas. The meteor's shapes do not scale with w and h, so another
// canvas size needs new numbers here, in the tail end (6, 10) and in the note on sprite/Meteor.
constexpr double kMeteorHeadX = 150, kMeteorHeadY = 57, kMeteorRock = 33;

// Flame tongue from the head towards the upper left: `scale` narrows it, `len` shortens it.
void flamePath(cairo_t* cr, double scale, double len, double phase) {
  // The vector from the head to the tail end (6, 10) is (-144, -47), about 151.5 px long. It gives
  // the flame's full length at len 1 and the angle that turns local +x towards the tail.
  const double dirX = 6 - kMeteorHeadX, dirY = 10 - kMeteorHeadY;
  const double L = std::hypot(dirX, dirY) * len;
  const double ang = std::atan2(dirY, dirX);
  const double R = (kMeteorRock + 7) * scale;
  cairo_save(cr);
  cairo_translate(cr, kMeteorHeadX, kMeteorHeadY);
  cairo_rotate(cr, ang);
  const int n = 40;
  cairo_new_sub_path(cr);
  // Round front around the head, then the two flickering sides meeting at the tip.
  cairo_arc(cr, 0, 0, R, kPi / 2, 3 * kPi / 2);
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    // Half width of the flame at t. The taper falls from 1 at the head to 0 at the tip, and the
    // ripple is multiplied by t, so it vanishes at the head. Thus t = 0 gives exactly R, where the
    // arc ended, and t = 1 gives 0, where both sides meet. With R = 42 and t = 0.5 the taper gives
    // about 22.5, give or take 8 percent.
    const double hw = R * std::pow(1 - t, 0.9) * (1 + 0.16 * std::sin(t * 15 + phase) * t);
    cairo_line_to(cr, t * L, -hw);
  }
  for (int i = n; i >= 0; --i) {
    const double t = double(i) / n;
    // Another frequency and phase than the first side, so the two edges do not mirror each other.
    // The loop runs backwards from the tip to keep the path going round in one direction.
    const double hw = R * std::pow(1 - t, 0.9) * (1 + 0.16 * std::sin(t * 13 + phase + 2.1) * t);
    cairo_line_to(cr, t * L, hw);
  }
  cairo_close_path(cr);
  // Restoring drops the translation and rotation but not the path, which cairo keeps outside the
  // saved state. The caller can fill it in plain canvas coordinates.
  cairo_restore(cr);
}

// Layers go from back to front: glow, flames, embers, rock, heat, outline, gloss. The rock has to
// follow the flames because their round fronts run behind it.
void drawMeteor(cairo_t* cr, double w, double h, const MeteorLook& m) {
  shapeGlow(cr, w, h, 10, m.glow, [&](cairo_t* t) {
    flamePath(t, 1.05, 1.0, 0.3);
    cairo_fill(t);
  });
  // Each flame is narrower and shorter than the one before, so a rim of the earlier colour stays
  // visible. The innermost is about 54.5 px long from the head's centre, some 21 px beyond the
  // rock's radius of 33.
  const double scales[] = {0.98, 0.8, 0.6, 0.42};
  const double lens[] = {0.97, 0.78, 0.58, 0.36};
  for (int i = 0; i < 4; ++i) {
    flamePath(cr, scales[i], lens[i], 0.7 + i * 1.3);
    setColor(cr, m.flames[i]);
    cairo_fill(cr);
  }
  // Embers drifting in the tail.
  Rng rng(77);
  // Each ember takes four numbers from rng, and the rock below draws its radii from the same
  // generator. Changing the count or the draws per ember therefore also changes the rock's shape.
  for (int i = 0; i < 9; ++i) {
    // Measured along the line from the head to the tail end. Even at 0.35 an ember is about 53 px
    // from the head's centre, which keeps it clear of the rock after the scatter.
    const double t = rng.range(0.35, 0.95);
    const double x = kMeteorHeadX + (6 - kMeteorHeadX) * t + rng.range(-8, 8);
    // The vertical scatter narrows with the flame: up to 6.5 px at t = 0.35 but 0.5 px at t =
    // 0.95. The radius on the next line shrinks towards the tip as well.
    const double y = kMeteorHeadY + (10 - kMeteorHeadY) * t + rng.range(-10, 10) * (1 - t);
    circlePath(cr, x, y, rng.range(1.5, 3.2) * (1.2 - t));
    setColor(cr, alpha(m.flames[3], 0.9));
    cairo_fill(cr);
  }

  // Lumpy rock.
  std::vector<std::pair<double, double>> rock;
  for (int i = 0; i < 11; ++i) {
    const double a = i * 2 * kPi / 11;
    // Corner radii range from about 29 to 33 px, so the lumps cut into the circle of kMeteorRock
    // and do not push out of it.
    const double r = kMeteorRock * rng.range(0.88, 1.0);
    rock.emplace_back(kMeteorHeadX + r * std::cos(a), kMeteorHeadY + r * std::sin(a));
  }
  roundedPolygonPath(cr, rock, 0.45);
  // The inner circle is shifted up and left of the head, which puts the light there. The crater
  // rims and the gloss follow the same direction.
  cairo_pattern_t* g = cairo_pattern_create_radial(kMeteorHeadX - 10, kMeteorHeadY - 12, 2, kMeteorHeadX, kMeteorHeadY,
                                                   kMeteorRock);
  addStop(g, 0, lighten(m.rock, 0.4));
  addStop(g, 0.55, m.rock);
  addStop(g, 1, mix(m.rock, m.rockDark, 0.7));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // The clip keeps craters, heat and rim inside the rock. The save is needed because a cairo clip
  // can only be made smaller, and the matching restore lifts it again.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Craters.
  const double cr0[][3] = {{-12, -6, 7}, {9, 10, 6}, {4, -15, 4.5}, {-4, 15, 4}};
  for (auto& c : cr0) {
    circlePath(cr, kMeteorHeadX + c[0], kMeteorHeadY + c[1], c[2]);
    setColor(cr, alpha(m.rockDark, 0.8));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // Lights the lower right edge of the hole, the side facing the light from the upper left, so
    // that it reads as a hollow.
    cairo_arc(cr, kMeteorHeadX + c[0], kMeteorHeadY + c[1], c[2], -0.3, kPi * 0.35);
    setColor(cr, alpha(lighten(m.rock, 0.35), 0.8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // The face ahead of the flight glows with heat.
  const double hx = kMeteorHeadX + kMeteorRock * 0.75, hy = kMeteorHeadY + kMeteorRock * 0.3;
  cairo_pattern_t* heat = cairo_pattern_create_radial(hx, hy, 0, hx, hy, kMeteorRock * 1.3);
  addStop(heat, 0, alpha(m.hot, 0.95));
  addStop(heat, 0.5, alpha(m.hot, 0.45));
  addStop(heat, 1, alpha(m.hot, 0));
  cairo_set_source(cr, heat);
  // Paints everything inside the clip, so the heat stops at the rock's edge. The last stop keeps
  // the hot colour at zero alpha, which leaves the far side unchanged.
  cairo_paint(cr);
  cairo_pattern_destroy(heat);
  // Molten rim on the leading edge.
  cairo_new_sub_path(cr);
  cairo_arc(cr, kMeteorHeadX, kMeteorHeadY, kMeteorRock - 4, -0.6, 1.5);
  setColor(cr, alpha(lighten(m.hot, 0.5), 0.9));
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Builds the outline again, as the strokes above used up the path. It comes after the restore
  // because the clip would cut off the outer half of the 3 px line.
  roundedPolygonPath(cr, rock, 0.45);
  setColor(cr, m.outline);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  gloss(cr, kMeteorHeadX - 12, kMeteorHeadY - 16, 8, 4, 0.55, -0.6);
}

// The values are positional: flames, glow, rock, rockDark, hot, outline. Reordering the fields of
// MeteorLook would silently swap colours in both palettes.
const MeteorLook kMeteorRed = {{hex(0xFF4D3D, 0.9), hex(0xFF8A2A, 0.95), hex(0xFFC93C), hex(0xFFF6C2)},
                               hex(0xFF5A2A, 0.8),
                               hex(0xB27A62),
                               hex(0x5E3340),
                               hex(0xFF9A2E),
                               hex(0x3A1420)};
const MeteorLook kMeteorBlue = {{hex(0x4D6BFF, 0.9), hex(0x3FA4FF, 0.95), hex(0x7FE6FF), hex(0xF0FDFF)},
                                hex(0x4A7BFF, 0.8),
                                hex(0x8A86C0),
                                hex(0x3A3470),
                                hex(0x7FE0FF),
                                hex(0x18143C)};

// ---- rope ------------------------------------------------------------------------

struct RopeLook {
  Rgba base, strandLight, strandDark, outline;
  bool glow = false;
  bool chevrons = false;
};

// Twisted rope along x; strands repeat every 16 px so 128 px tiles exactly.
void drawRope(cairo_t* cr, double w, double h, const RopeLook& look) {
  // Leaves 3 px free above and below, so at h = 32 the rope is 26 px thick. The glow shows in
  // those two bands, as the rope covers the rest.
  const double top = 3, bot = h - 3;
  const double period = 16, slant = 12;
  if (look.glow) {
    cairo_pattern_t* g = vGradient(0, h, alpha(look.strandLight, 0), alpha(look.strandLight, 0));
    addStop(g, 0.5, alpha(look.strandLight, 0.6));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, top, w, bot - top);
  cairo_clip(cr);
  setColor(cr, look.base);
  cairo_paint(cr);
  // Starts two periods before the left edge because the strands lean: the one at x0 = -16 still
  // covers x from -4 to 12 at the bottom. All x0 are multiples of 16, so both ends of a 128 px
  // tile show the same phase.
  for (double x0 = -2 * period; x0 < w + 2 * period; x0 += period) {
    // Parallelogram strand from (x0, top) leaning right to (x0 + slant, bot).
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x0 + period, top);
    cairo_line_to(cr, x0 + period + slant, bot);
    cairo_line_to(cr, x0 + slant, bot);
    cairo_close_path(cr);
    // Across the strand: dark seam, bright crown, dark seam.
    const double nx = (bot - top), ny = -slant;  // perpendicular to the strand edge
    const double len = std::hypot(nx, ny);
    const double ux = nx / len, uy = ny / len;
    // The gradient has to span the strand at right angles to its slanted edges, which is less than
    // the period. At h = 32, len is about 28.6 and d about 14.5, so stops 0 and 1 fall on the two
    // edges and neighbours meet in strandDark.
    const double d = period * ux;  // strand width measured along the perpendicular
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, top, x0 + ux * d, top + uy * d);
    addStop(p, 0, look.strandDark);
    addStop(p, 0.45, look.strandLight);
    addStop(p, 0.7, look.base);
    addStop(p, 1, look.strandDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x0 + slant, bot);
    setColor(cr, alpha(look.outline, 0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Round cross-section: shade the bottom, sheen near the top.
  cairo_pattern_t* shade = vGradient(top, bot, {1, 1, 1, 0.0}, alpha(darken(look.base, 0.5), 0.55));
  addStop(shade, 0.25, {1, 1, 1, 0.35});
  addStop(shade, 0.55, {1, 1, 1, 0});
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);

  if (look.chevrons) {
    // Arrows pointing along +x (from the anchor end to the character end).
    for (double x = -32; x < w + 32; x += 32) {
      // Chevrons are centred at 16, 48, 80 and 112 on a 128 px tile, so the seam falls halfway
      // between two of them. A width that is not a multiple of 32 would break the spacing.
      const double cx = x + 16, cy = (top + bot) / 2, s = (bot - top) * 0.32;
      cairo_move_to(cr, cx - s * 0.6, cy - s);
      cairo_line_to(cr, cx + s * 0.5, cy);
      cairo_line_to(cr, cx - s * 0.6, cy + s);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColor(cr, look.outline);
      cairo_set_line_width(cr, 7);
      // Keeps the path so that the narrower white stroke runs over the same line, leaving 1.75 px
      // of outline colour on each side.
      cairo_stroke_preserve(cr);
      setColor(cr, hex(0xFFFFFF));
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  // Drawn after the restore, without the clip. Each 1.5 px line is moved in by half its width, so
  // it lies just inside the rope's edge, and it runs from 0 to w so that tiles join without a gap.
  for (double y : {top + 0.75, bot - 0.75}) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  setColor(cr, look.outline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

const RopeLook kRopeNormal = {hex(0xFFF1DC), hex(0xFFFFFF), hex(0xD9BFA0), hex(0x8A6A55, 0.9)};
const RopeLook kRopeHit = {hex(0xFF8FA0), hex(0xFFE0E6), hex(0xE0506A), hex(0x9A1F3C, 0.9), true};
// The last two values are glow and chevrons. kRopeNormal leaves both at false, and kRopeHit sets
// the first alone.
const RopeLook kRopeArrows = {hex(0xFFF1DC), hex(0xFFFFFF), hex(0xD9BFA0), hex(0x8A6A55, 0.9), false, true};

// ---- anchor and guides -----------------------------------------------------------

void softRing(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& c) {
  // With r at least as large as width, the middle stop falls exactly on r and the ring fades
  // evenly to both sides. The clamp keeps the inner radius from going negative; a ring that needs
  // it would have its peak further out than r.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, std::max(0.0, r - width), cx, cy, r + width);
  addStop(p, 0, alpha(c, 0));
  addStop(p, 0.38, alpha(c, c.a * 0.6));
  addStop(p, 0.5, c);
  addStop(p, 0.62, alpha(c, c.a * 0.6));
  addStop(p, 1, alpha(c, 0));
  cairo_set_source(cr, p);
  // Fills the whole disc, yet the middle stays clear: inside the inner circle cairo extends the
  // first stop, which has zero alpha.
  circlePath(cr, cx, cy, r + width);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void drawEffectCircle(cairo_t* cr, double w, double h) {
  const double r = std::min(w, h) / 2;
  radialGlow(cr, w / 2, h / 2, 0, r, hex(0xFFFFFF, 0.18));
  // The ring's outer end is 0.78 + 0.21 = 0.99 of the half size, so it fades out just before the
  // canvas border. Wider values would be cut off there.
  softRing(cr, w / 2, h / 2, r * 0.78, r * 0.21, hex(0xFFFFFF, 0.95));
}

void drawAnchor(cairo_t* cr, double w, double h) {
  const double r = std::min(w, h) / 2;
  radialGlow(cr, w / 2, h / 2, 0, r, hex(0xFFF0A0, 0.9));
  softRing(cr, w / 2, h / 2, r * 0.72, r * 0.1, hex(0xFFFFFF, 0.85));
  StarLook look;
  look.light = hex(0xFFFFFF);
  look.mid = hex(0xFFF08A);
  look.deep = hex(0xFFB43C);
  look.outline = hex(0xD0587A);
  // Without a face, the middle of the star is left to the pink dot that marks the anchor point.
  look.face = false;
  drawCuteStar(cr, w / 2, h / 2 - r * 0.04, r * 0.62, look);
  circlePath(cr, w / 2, h / 2 + r * 0.01, r * 0.11);
  setColor(cr, hex(0xFF7FA8));
  cairo_fill_preserve(cr);
  setColor(cr, hex(0xD0587A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void drawGuide(cairo_t* cr, double w, double h) {
  const double r = std::min(w, h) / 2;
  softRing(cr, w / 2, h / 2, r * 0.8, r * 0.18, hex(0xFFFFFF, 0.55));
  circlePath(cr, w / 2, h / 2, r * 0.8);
  setColor(cr, hex(0xFFFFFF, 0.9));
  cairo_set_line_width(cr, 2.5);
  const double dash[] = {10, 8};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  // The dash pattern is part of the context's state, so it is cleared to keep later strokes on cr
  // solid.
  cairo_set_dash(cr, nullptr, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const double a = i * kPi / 2;
    twinklePath(cr, w / 2 + std::cos(a) * r * 0.8, h / 2 + std::sin(a) * r * 0.8, r * 0.13, r * 0.13, 0.25);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
  }
}

// ---- particles (white ones are tinted by the game) --------------------------------

void drawSparkle(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, 0, w * 0.4, hex(0xFFFFFF, 0.75));
  twinklePath(cr, w / 2, h / 2, w / 2, h / 2, 0.18);
  setColor(cr, hex(0xFFFFFF));
  cairo_fill(cr);
  twinklePath(cr, w / 2, h / 2, w * 0.22, h * 0.22, 0.25);
  cairo_save(cr);
  // Moves the centre to the origin, turns by 45 degrees and moves back, so the next twinkle takes
  // the usual canvas coordinates but comes out diagonal. The fill follows the restore, as the path
  // keeps its turned points.
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, kPi / 4);
  cairo_translate(cr, -w / 2, -h / 2);
  twinklePath(cr, w / 2, h / 2, w * 0.26, h * 0.26, 0.2);
  cairo_restore(cr);
  cairo_fill(cr);
}

void drawStarSmall(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, 0, w / 2, hex(0xFFFFFF, 0.6));
  starPath(cr, w / 2, h / 2 + h * 0.03, w * 0.36, w * 0.17, 5, 0, 0.45);
  setColor(cr, hex(0xFFFFFF));
  cairo_fill(cr);
}

void drawPuff(cairo_t* cr, double w, double h) {
  // The five lobes are drawn nowhere else, so the puff's body is whatever shapeGlow makes of them.
  // Centres and radii are fractions of the canvas.
  shapeGlow(cr, w, h, 5, hex(0xFFFFFF, 0.95), [&](cairo_t* t) {
    const double b[][3] = {
        {0.5, 0.56, 0.26}, {0.3, 0.58, 0.17}, {0.7, 0.6, 0.17}, {0.4, 0.38, 0.18}, {0.62, 0.4, 0.16}};
    for (auto& q : b) {
      circlePath(t, w * q[0], h * q[1], w * q[2]);
      cairo_fill(t);
    }
  });
  // A little inner shading so it reads as a round puff, not a flat blot.
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.42, h * 0.38, 0, w / 2, h / 2, w * 0.45);
  addStop(p, 0, {1, 1, 1, 0.5});
  // Reaches zero alpha at the same radius as the circle filled below, so the highlight leaves no
  // visible rim.
  addStop(p, 1, {1, 1, 1, 0});
  cairo_set_source(cr, p);
  circlePath(cr, w / 2, h / 2, w * 0.45);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Stacks ever smaller and lighter layers, from orange glow to a near white core. It brings its own
// colours, unlike the plain white sparkle, star and puff.
void drawSpark(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, 0, w / 2, hex(0xFF7A1A, 0.9));
  radialGlow(cr, w / 2, h / 2, 0, w * 0.3, hex(0xFFC23A, 0.95));
  twinklePath(cr, w / 2, h / 2, w * 0.42, h * 0.42, 0.2);
  setColor(cr, hex(0xFFE27A, 0.95));
  cairo_fill(cr);
  circlePath(cr, w / 2, h / 2, w * 0.1);
  setColor(cr, hex(0xFFFBEA));
  cairo_fill(cr);
}

void drawHeart(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h * 0.52, 0, w / 2, hex(0xFF8FB8, 0.55));
  const double m = w * 0.12;
  // The top margin is 1.2 m and the height h - 2.2 m, which puts the bottom at h - m, where the
  // gradient ends. At 64 px, m is 7.68 and the bottom is at 56.32.
  heartPath(cr, m, m * 1.2, w - 2 * m, h - 2.2 * m);
  cairo_pattern_t* g = vGradient(m, h - m, hex(0xFF9EC4), hex(0xFF3D7F));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  gloss(cr, w * 0.32, h * 0.34, w * 0.1, w * 0.06, 0.9, -0.7);
}

void drawCoinSpark(cairo_t* cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, 0, w / 2, hex(0xFFC83A, 0.85));
  twinklePath(cr, w / 2, h / 2, w * 0.46, h * 0.46, 0.2);
  setColor(cr, hex(0xFFE57A));
  cairo_fill(cr);
  twinklePath(cr, w / 2, h / 2, w * 0.24, h * 0.24, 0.25);
  setColor(cr, hex(0xFFFFFF));
  cairo_fill(cr);
}

}  // namespace

// Ties each picture's name to its canvas size and drawing function. The two meteors share one
// function and the three ropes another, with the look chosen in the lambda. Most drawings follow w
// and h, but the meteors need 192 x 96, and the ropes a width that is a multiple of 32 to tile.
ArtList effectArt() {
  using C = cairo_t*;
  const ArtList list = {
      {"sprite/ClearStar", 128, 128, drawClearStar},
      {"sprite/RainbowStar", 128, 128, drawRainbowStar},
      {"sprite/StarPiece", 64, 64, drawStarPiece},
      {"sprite/Coin", 96, 96, drawCoin},
      {"sprite/Coin_side", 96, 96, drawCoinSide, kNone, "coin turned edge-on, same canvas as sprite/Coin"},
      {"sprite/Meteor", 192, 96, [](C cr, double w, double h) { drawMeteor(cr, w, h, kMeteorRed); }, kNone,
       "rock centre (150,57) radius 33; tail towards the upper left, flight towards +x, slightly down"},
      {"sprite/Meteor_b", 192, 96, [](C cr, double w, double h) { drawMeteor(cr, w, h, kMeteorBlue); }, kNone,
       "same layout as sprite/Meteor"},
      {"texture/rope_02", 128, 32, [](C cr, double w, double h) { drawRope(cr, w, h, kRopeNormal); }, kTileX,
       "u runs along the rope, v across it; light so line colours tint it"},
      {"texture/rope_03", 128, 32, [](C cr, double w, double h) { drawRope(cr, w, h, kRopeHit); }, kTileX,
       "hit look, reddish"},
      {"texture/rope_04", 128, 32, [](C cr, double w, double h) { drawRope(cr, w, h, kRopeArrows); }, kTileX,
       "chevrons point towards +u"},
      {"texture/Effect_Circle_02", 128, 128, drawEffectCircle},
      {"sprite/Anchor", 96, 96, drawAnchor, kNone, "anchor point at the centre"},
      {"sprite/Effect_Gide", 128, 128, drawGuide},
      {"particle/sparkle", 64, 64, drawSparkle},
      {"particle/star_small", 64, 64, drawStarSmall},
      {"particle/puff", 64, 64, drawPuff},
      {"particle/spark", 64, 64, drawSpark},
      {"particle/heart", 64, 64, drawHeart},
      {"particle/coin_spark", 64, 64, drawCoinSpark},
  };
  return list;
}

}  // namespace art
