/*
 * Draws a coin, a star, a small face and a rounded card onto a caller's cairo context, and
 * supplies a caption text style. The coin, star and face take their proportions from one size
 * argument, while the card uses fixed margins. Shapes are layered back to front, so the order of
 * the blocks matters. The star calls the face routine, and paths, gradients and glosses come from
 * the paint helpers. A cairo path survives save and restore, which lets the code scale a shape
 * without scaling its stroke.
 */
#include "assets/art/src/motifs.h"

#include <cmath>

namespace art {

void drawCoinFace(cairo_t* cr, double cx, double cy, double r, double squash) {
  const Rgba outline = hex(0x8A4B06);
  // The outline is centred on its path, so R is pulled in by half of it: for r = 100, lw is 7.5, R
  // is 96.25 and the outer edge lands on 100.
  const double lw = r * 0.075;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);

  // Edge thickness shows when the coin is turned: a darker copy behind, shifted right.
  if (squash < 0.98) {
    const double R = r - lw / 2;
    const double t = r * 0.14;
    // The face and its back copy lie t apart, so shifting by half of that keeps the pair centred
    // on cx. With r = 100 the face sits at -7 and the copy at +7. The shift stays in force for the
    // face drawn below.
    cairo_translate(cr, -t / 2, 0);
    cairo_save(cr);
    cairo_translate(cr, t, 0);
    cairo_scale(cr, squash, 1);
    circlePath(cr, 0, 0, R);
    cairo_restore(cr);
    // Bridges the gap between the two discs. It winds the same way as the circle, so the overlap
    // fills solid under the default winding rule.
    cairo_rectangle(cr, 0, -R, t, 2 * R);
    cairo_pattern_t* edge = vGradient(-R, R, hex(0xE8A92A), hex(0xA8620C));
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);
    // Milled ridges on the edge.
    for (int i = -6; i <= 6; ++i) {
      // Steps of a seventh of R keep the ridges off the very top and bottom. Each ends at 90
      // percent of the squashed disc's half width at that height.
      const double y = R * i / 7.0;
      cairo_move_to(cr, t * 0.5, y);
      cairo_line_to(cr, t + R * squash * std::sqrt(std::max(0.0, 1 - (y / R) * (y / R))) * 0.9, y);
    }
    setColor(cr, hex(0x9A5808, 0.5));
    cairo_set_line_width(cr, r * 0.03);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, t, 0);
    cairo_scale(cr, squash, 1);
    circlePath(cr, 0, 0, R);
    // Restoring before the stroke keeps the squashed path but gives the pen an even width.
    cairo_restore(cr);
    cairo_move_to(cr, 0, -R);
    cairo_line_to(cr, t, -R);
    cairo_move_to(cr, 0, R);
    cairo_line_to(cr, t, R);
    setColor(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  }

  // From here on squash narrows the line widths too. It must not be 0, which cairo rejects as an
  // invalid matrix.
  cairo_scale(cr, squash, 1);
  const double R = r - lw / 2;
  // Outer disc.
  cairo_pattern_t* g = cairo_pattern_create_linear(-R, -R, R, R);
  addStop(g, 0, hex(0xFFF0A0));
  addStop(g, 0.45, hex(0xFFCB2E));
  addStop(g, 1, hex(0xE08A0C));
  circlePath(cr, 0, 0, R);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);

  // Raised rim: dark groove then inner face.
  circlePath(cr, 0, 0, R * 0.78);
  // The groove covers 0.745 to 0.815 of R, so the face of radius 0.74 R fits just inside it.
  setColor(cr, hex(0xC97B0B, 0.9));
  cairo_set_line_width(cr, R * 0.07);
  cairo_stroke(cr);
  cairo_pattern_t* face = cairo_pattern_create_radial(-R * 0.25, -R * 0.3, 0, 0, 0, R * 0.76);
  addStop(face, 0, hex(0xFFE36B));
  addStop(face, 0.7, hex(0xFFC52A));
  addStop(face, 1, hex(0xF2A818));
  circlePath(cr, 0, 0, R * 0.74);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  // Light edge of the groove on the lower right.
  cairo_new_sub_path(cr);
  // Angles grow clockwise because y points down, so this runs from about -11 to 126 degrees,
  // through the lower right.
  cairo_arc(cr, 0, 0, R * 0.82, -0.2, kPi * 0.7);
  setColor(cr, hex(0xFFF4C2, 0.8));
  cairo_set_line_width(cr, R * 0.035);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);

  // Embossed star: shadow below, bright star above.
  starPath(cr, R * 0.04, R * 0.08, R * 0.5, R * 0.23, 5, 0, 0.35);
  setColor(cr, hex(0xB86A06, 0.7));
  cairo_fill(cr);
  starPath(cr, 0, 0.02 * R, R * 0.5, R * 0.23, 5, 0, 0.35);
  cairo_pattern_t* sg = vGradient(-R * 0.5, R * 0.45, hex(0xFFFCE0), hex(0xFFD24A));
  cairo_set_source(cr, sg);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sg);
  setColor(cr, hex(0xD98A0E));
  cairo_set_line_width(cr, R * 0.035);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  // Diagonal shine across the disc.
  cairo_save(cr);
  // The bands are 2.4 R long, more than the diameter, so the clip trims their ends to the round
  // edge.
  circlePath(cr, 0, 0, R);
  cairo_clip(cr);
  cairo_rotate(cr, -0.7);
  cairo_rectangle(cr, -R * 1.2, -R * 0.62, R * 2.4, R * 0.16);
  setColor(cr, {1, 1, 1, 0.35});
  cairo_fill(cr);
  cairo_rectangle(cr, -R * 1.2, -R * 0.38, R * 2.4, R * 0.06);
  setColor(cr, {1, 1, 1, 0.25});
  cairo_fill(cr);
  cairo_restore(cr);
  gloss(cr, -R * 0.42, -R * 0.5, R * 0.22, R * 0.12, 0.85, -0.7);

  // The outline goes last to cover the edges of the fill and of the clipped shine.
  circlePath(cr, 0, 0, R);
  setColor(cr, outline);
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawCuteStar(cairo_t* cr, double cx, double cy, double r, const StarLook& look) {
  const double lw = r * 0.075;
  const double R = r - lw / 2;
  const double inner = R * 0.52;
  // starPath halves this, so each corner starts a quarter of the way along its edges.
  const double round = 0.5;
  const double oy = cy + R * 0.07;  // the star's visual centre sits below its tip circle centre

  starPath(cr, cx, oy, R, inner, 5, 0, round);
  cairo_pattern_t* fill;
  if (look.rainbow) {
    fill = cairo_pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
    const uint32_t hues[] = {0xFF6F91, 0xFFA94D, 0xFFE45C, 0x7BE58A, 0x5CC8FF, 0x9D7BFF, 0xE58AFF};
    for (int i = 0; i < 7; ++i) addStop(fill, i / 6.0, hex(hues[i]));
  } else {
    fill = cairo_pattern_create_radial(cx - R * 0.2, oy - R * 0.3, 0, cx, oy, R);
    addStop(fill, 0, look.light);
    addStop(fill, 0.5, look.mid);
    addStop(fill, 1, look.deep);
  }
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);

  cairo_save(cr);
  // Confines the core and the bevel to the star; the cairo_paint below would otherwise cover the
  // whole surface.
  cairo_clip_preserve(cr);
  if (look.rainbow) {
    // Soft white core keeps the rainbow from looking like a flag.
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, oy, 0, cx, oy, R * 0.8);
    addStop(core, 0, {1, 1, 1, 0.55});
    addStop(core, 1, {1, 1, 1, 0});
    cairo_set_source(cr, core);
    cairo_paint(cr);
  }
  // Inner bevel: lighter line just inside the edge.
  setColor(cr, {1, 1, 1, 0.45});
  cairo_set_line_width(cr, lw * 1.6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  // Shrinks the star about its own centre, so a point at distance R moves to 0.86 R. The restore
  // precedes the stroke, which keeps the line at full width.
  cairo_translate(cr, cx, oy);
  cairo_scale(cr, 0.86, 0.86);
  cairo_translate(cr, -cx, -oy);
  cairo_new_path(cr);
  starPath(cr, cx, oy, R, inner, 5, 0, round);
  cairo_restore(cr);
  cairo_stroke(cr);
  cairo_restore(cr);

  setColor(cr, look.outline);
  cairo_set_line_width(cr, lw);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  gloss(cr, cx - R * 0.3, oy - R * 0.36, R * 0.2, R * 0.1, 0.9, -0.6);
  if (look.face) drawHappyFace(cr, cx, oy + R * 0.06, R * 0.7, darken(look.outline, 0.55));
}

// Offsets are fractions of s. The cheeks reach furthest, from 0.24 to 0.48 of s on either side, so
// the face is about 0.96 s wide. The ink colour, line width and round cap stay set on cr
// afterwards.
void drawHappyFace(cairo_t* cr, double cx, double cy, double s, const Rgba& ink) {
  // Cheeks first so the eyes sit on top of them.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * s * 0.36, cy + s * 0.1);
    // The gradient is set while this scale is active, so it flattens with the circle and still
    // fades out at its edge.
    cairo_scale(cr, 1, 0.6);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, s * 0.12);
    addStop(p, 0, hex(0xFF6F9A, 0.75));
    addStop(p, 1, hex(0xFF6F9A, 0));
    cairo_set_source(cr, p);
    circlePath(cr, 0, 0, s * 0.12);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  for (int side = -1; side <= 1; side += 2) {
    const double ex = cx + side * s * 0.2, ey = cy - s * 0.06;
    ellipsePath(cr, ex, ey, s * 0.065, s * 0.09);
    setColor(cr, ink);
    cairo_fill(cr);
    // The highlight offset ignores side, so both eyes are lit from the upper left.
    circlePath(cr, ex - s * 0.02, ey - s * 0.035, s * 0.026);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
  cairo_new_sub_path(cr);
  // With y pointing down, 27 to 153 degrees passes through the bottom of the circle, which makes a
  // smile.
  cairo_arc(cr, cx, cy + s * 0.03, s * 0.09, kPi * 0.15, kPi * 0.85);
  setColor(cr, ink);
  cairo_set_line_width(cr, s * 0.045);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Takes colours and shine from wordStyle, then changes the outline width from 0.15 to 0.14 and the
// shadow offset from 0.08 to 0.07.
TextStyle capText(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline) {
  TextStyle s = wordStyle(top, bottom, outline);
  s.outlineWidth = 0.14;
  s.shadowOffset = 0.07;
  return s;
}

void drawGlowCard(cairo_t* cr, double w, double h, double r, std::uint32_t top, std::uint32_t bottom, std::uint32_t rim,
                  double fillAlpha, std::uint32_t edge) {
  shapeGlow(cr, w, h, 10, hex(rim, 0.45), [&](cairo_t* c) { roundedRectPath(c, 14, 14, w - 28, h - 28, r); });
  // The 14 unit margin is part of w and h: a 200 x 100 card has a 172 x 72 body.
  roundedRectPath(cr, 14, 14, w - 28, h - 28, r);
  cairo_pattern_t* g = vGradient(14, h - 14, hex(top, fillAlpha), hex(bottom, fillAlpha));
  cairo_set_source(cr, g);
  // The path is kept so the edge follows the body exactly; half of the 4 unit line reaches into
  // the margin.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(edge, 0.95));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

}  // namespace art
