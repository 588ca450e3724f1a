// The title screen's own art: the game's logo and the small save-reset button.
#include <cmath>

#include "catalog.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

TextStyle logoStyle(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline) {
  TextStyle s = wordStyle(top, bottom, outline);
  s.outlineWidth = 0.16;
  s.shadowOffset = 0.09;
  s.shadow = hex(0x120826, 0.7);
  s.shine = 0.45;
  s.letterSpacing = 0.02;
  return s;
}

// "PRINCESS" over a big "SWING", a rope arcing from a star anchor to a tiny tiara on the G.
void drawTitleLogo(C cr, double w, double h) {
  // A soft halo so the logo reads on any sky.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / h, 1);  // an elliptic halo that fades out well inside the canvas
  radialGlow(cr, 0, 0, h * 0.05, h * 0.48, hex(0x8E5CFF, 0.28));
  cairo_restore(cr);

  // The rope: a dashed arc from the anchor star at the top right down behind the word.
  const double ax = w * 0.86, ay = h * 0.16;
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, ax, ay);
  cairo_curve_to(cr, w * 0.7, h * 0.55, w * 0.35, h * 0.62, w * 0.14, h * 0.42);
  setColor(cr, hex(0xFFF1C9, 0.9));
  cairo_set_line_width(cr, h * 0.022);
  const double dash[] = {h * 0.05, h * 0.035};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
  starPath(cr, ax, ay, h * 0.1, h * 0.045);
  fillPatternOutline(cr, vGradient(ay - h * 0.1, ay + h * 0.1, hex(0xFFF3A0), hex(0xFFB62E)), hex(0x6A3A00), 3);
  gloss(cr, ax - h * 0.025, ay - h * 0.03, h * 0.03, h * 0.015, 0.8, -0.5);

  TextStyle top = logoStyle(0xFFFFFF, 0xFFC8EC, 0x8A1E63);
  fitText(cr, "PRINCESS", w * 0.12, h * 0.04, w * 0.62, h * 0.3, top);
  TextStyle big = logoStyle(0xFFF6B0, 0xFF8FC8, 0x5A1370);
  big.outlineWidth = 0.14;
  fitText(cr, "SWING", w * 0.04, h * 0.3, w * 0.92, h * 0.62, big);

  // A few twinkles around the word.
  const double tw[][3] = {{0.06, 0.2, 0.05}, {0.93, 0.62, 0.04}, {0.5, 0.93, 0.035}, {0.2, 0.9, 0.03}};
  for (const auto& t : tw) {
    twinklePath(cr, w * t[0], h * t[1], h * t[2], h * t[2] * 1.1, 0.22);
    setColor(cr, hex(0xFFF7D0));
    cairo_fill(cr);
  }
}

// A small, clearly captioned pill: a reset must never be pressed by accident or mistaken for play.
void drawSaveReset(C cr, double w, double h) {
  roundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  cairo_pattern_t* g = vGradient(0, h, hex(0x6B2440, 0.9), hex(0x3A1026, 0.9));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFB3C8, 0.9));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  TextStyle s = logoStyle(0xFFFFFF, 0xFFD6E0, 0x5A0F2A);
  s.shine = 0.2;
  s.shadowOffset = 0.04;
  fitText(cr, "RESET SAVE", h * 0.35, h * 0.18, w - h * 0.7, h * 0.64, s);
}

}  // namespace

ArtList titleArt() {
  return {
      {"ui/title_logo", 660, 330, drawTitleLogo, kNone, "centred; sized for 11 x 5.5 world units"},
      {"ui/button_save_reset", 240, 64, drawSaveReset},
  };
}

}  // namespace art
