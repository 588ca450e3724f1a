// The end of a run and the way back into one: the restart prompt after an interrupted run (its card, the
// question, YES and NO, the "touch to resume" line).
#include <string>

#include "catalog.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

TextStyle capText(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline) {
  TextStyle s = wordStyle(top, bottom, outline);
  s.outlineWidth = 0.14;
  s.shadowOffset = 0.07;
  return s;
}

void card(C cr, double w, double h, std::uint32_t top, std::uint32_t bottom, std::uint32_t rim) {
  const double r = w * 0.08;
  shapeGlow(cr, w, h, 10, hex(rim, 0.45), [&](C c) { roundedRectPath(c, 14, 14, w - 28, h - 28, r); });
  roundedRectPath(cr, 14, 14, w - 28, h - 28, r);
  cairo_pattern_t* g = vGradient(14, h - 14, hex(top, 0.95), hex(bottom, 0.95));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFE9F6, 0.95));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  roundedRectPath(cr, 26, 26, w - 52, h - 52, r * 0.8);
  setColor(cr, hex(0xB9A2FF, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void sparkles(C cr, double w, double h) {
  for (auto [x, y] : {std::pair{0.1, 0.09}, std::pair{0.9, 0.09}, std::pair{0.5, 0.96}}) {
    twinklePath(cr, w * x, h * y, w * 0.03, w * 0.033, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

// A pill button; `icon` 1 draws a play triangle in a disc before the caption, 2 a circling arrow.
void pill(C cr, double w, double h, const std::string& caption, std::uint32_t top, std::uint32_t bottom,
          std::uint32_t outline, int icon) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(top), hex(bottom)), hex(outline), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  double x0 = h * 0.5;
  if (icon != 0) {
    x0 = h * 1.05;
    circlePath(cr, h * 0.62, h * 0.5, h * 0.3);
    setColor(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
    setColor(cr, hex(bottom));
    if (icon == 1) {
      cairo_move_to(cr, h * 0.52, h * 0.34);
      cairo_line_to(cr, h * 0.8, h * 0.5);
      cairo_line_to(cr, h * 0.52, h * 0.66);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, h * 0.07);
      cairo_arc(cr, h * 0.62, h * 0.5, h * 0.17, 0.6, 5.6);
      cairo_stroke(cr);
      cairo_move_to(cr, h * 0.74, h * 0.27);
      cairo_line_to(cr, h * 0.82, h * 0.42);
      cairo_line_to(cr, h * 0.66, h * 0.42);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  fitText(cr, caption, x0, h * 0.2, w - x0 - h * 0.45, h * 0.6, capText(0xFFFFFF, 0xF4F4F4, outline));
}

void drawRestartPanel(C cr, double w, double h) {
  card(cr, w, h, 0x2E2470, 0x140C38, 0x8CC8FF);
  const double hy = h * 0.05, hh = h * 0.15;
  roundedRectPath(cr, w * 0.12, hy, w * 0.76, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(0xFF8FC8), hex(0xC2407A)), hex(0x5A1370), 4);
  gloss(cr, w * 0.34, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  fitText(cr, "WELCOME BACK!", w * 0.18, hy + hh * 0.14, w * 0.64, hh * 0.72, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  sparkles(cr, w, h);
}

void drawRestartAnnounce(C cr, double w, double h) {
  const TextStyle s = capText(0xFFF6C8, 0xFFD77A, 0x3A1C60);
  fitText(cr, "YOUR LAST RUN WAS SAVED.", w * 0.04, h * 0.08, w * 0.92, h * 0.38, s);
  fitText(cr, "PLAY ON FROM THERE?", w * 0.04, h * 0.54, w * 0.92, h * 0.38, s);
}

void drawRestartTouch(C cr, double w, double h) {
  roundedRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
  fillOutline(cr, hex(0x0E0828, 0.7), hex(0x8CC8FF, 0.8), 3);
  fitText(cr, "TOUCH TO RESUME", w * 0.08, h * 0.16, w * 0.84, h * 0.68, capText(0xFFFFFF, 0xE0F4FF, 0x143C78));
}

}  // namespace

ArtList runendArt() {
  return {
      {"ui/restart_panel", 520, 520, drawRestartPanel, kNone, "centred card, sized for 11.5 x 11.5 world units"},
      {"ui/restart_announce", 480, 120, drawRestartAnnounce},
      {"ui/restart_yes", 420, 96,
       [](C cr, double w, double h) { pill(cr, w, h, "YES, PLAY ON", 0x7CF0A0, 0x23A85A, 0x0E5A2C, 1); }},
      {"ui/restart_no", 420, 96,
       [](C cr, double w, double h) { pill(cr, w, h, "NO, START OVER", 0xB9A2FF, 0x6A4FC8, 0x2C1A70, 2); }},
      {"ui/restart_touch", 450, 75, drawRestartTouch},
  };
}

}  // namespace art
