// The end-of-run panel: its card with the "RESULT" header and the "PLAY AGAIN" button.
#include "catalog.h"
#include "motifs.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

void drawResultPanel(C cr, double w, double h) {
  const double r = w * 0.08;
  drawGlowCard(cr, w, h, r, 0x3A2477, 0x1A1040, 0xB38CFF, 0.94, 0xFFD6F0);
  roundedRectPath(cr, 26, 26, w - 52, h - 52, r * 0.8);
  setColor(cr, hex(0xB9A2FF, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Header ribbon.
  const double hy = h * 0.05, hh = h * 0.16;
  // The ribbon spans 0.18 w to 0.82 w and its text box 0.24 w to 0.76 w, so both stay centred if
  // the width changes.
  roundedRectPath(cr, w * 0.18, hy, w * 0.64, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(0xFF8FC8), hex(0xC2407A)), hex(0x5A1370), 4);
  gloss(cr, w * 0.36, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  fitText(cr, "RESULT", w * 0.24, hy + hh * 0.14, w * 0.52, hh * 0.72, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));

  // Two plates behind the score and the best score.
  for (double y : {0.33, 0.6}) {
    // The plates cover 0.33 h to 0.52 h and 0.6 h to 0.79 h. On a 640 px card that is 211 to 333
    // px and 384 to 506 px.
    roundedRectPath(cr, w * 0.1, h * y, w * 0.8, h * 0.19, 22);
    setColor(cr, hex(0x0E0828, 0.55));
    cairo_fill(cr);
  }
  for (auto [x, y] : {std::pair{0.12, 0.3}, std::pair{0.88, 0.3}, std::pair{0.5, 0.9}}) {
    twinklePath(cr, w * x, h * y, w * 0.03, w * 0.033, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

void drawPlayAgain(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(0xFFE27A), hex(0xFF9A3D)), hex(0x7A3410), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  // The box leaves half the height free at both ends, where the pill is round. At 360 x 96 the
  // text gets 264 px.
  fitText(cr, "PLAY AGAIN", h * 0.5, h * 0.18, w - h, h * 0.64, capText(0xFFFFFF, 0xFFF0D8, 0x8A3A0A));
}

}  // namespace

// Both sides of the panel use the same scale, about 45.2 px per world unit, so a new size should
// keep that ratio to avoid stretching.
ArtList resultArt() {
  return {
      {"ui/result_panel", 520, 640, drawResultPanel, kNone, "centred card, sized for 11.5 x 14.15 world units"},
      {"ui/button_play_again", 360, 96, drawPlayAgain},
  };
}

}  // namespace art
