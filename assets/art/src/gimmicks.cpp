// The spinning gimmick of the stage field: a riveted hub with a glowing core, two light chain tethers, and a
// spiked mace at each end. The hub and the maces hurt, so they glow hot; the tethers are pale and thin.
#include <cmath>

#include "assets/art/src/catalog.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

const Rgba kHot = hex(0xFF4D6D);
const Rgba kMetal = hex(0x8E97B8);
const Rgba kDark = hex(0x2A1840);

void drawHub(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = h * 0.3;
  radialGlow(cr, cx, cy, r * 0.9, r * 1.62, alpha(kHot, 0.55));
  // Eight short blades, so the turn of the hub reads at a glance.
  for (int i = 0; i < 8; ++i) {
    const double a = kPi * 2 * i / 8;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_move_to(cr, r * 0.75, -r * 0.22);
    cairo_line_to(cr, r * 1.32, -r * 0.08);
    cairo_line_to(cr, r * 1.32, r * 0.08);
    cairo_line_to(cr, r * 0.75, r * 0.22);
    cairo_close_path(cr);
    cairo_restore(cr);
    fillOutline(cr, lighten(kMetal, 0.15), kDark, h * 0.012);
  }
  circlePath(cr, cx, cy, r);
  fillPatternOutline(cr, sphereGradient(cx, cy, r, kMetal), kDark, h * 0.02);
  for (int i = 0; i < 8; ++i) {
    const double a = kPi * 2 * (i + 0.5) / 8;
    circlePath(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78, r * 0.07);
    fillOutline(cr, lighten(kMetal, 0.5), darken(kMetal, 0.4), h * 0.006);
  }
  // The hot core.
  radialGlow(cr, cx, cy, 0, r * 0.62, alpha(hex(0xFFE08A), 0.95));
  circlePath(cr, cx, cy, r * 0.46);
  fillPatternOutline(cr, sphereGradient(cx, cy, r * 0.46, kHot), darken(kHot, 0.45), h * 0.012);
  gloss(cr, cx - r * 0.14, cy - r * 0.16, r * 0.2, r * 0.12, 0.75, -0.5);
}

void drawMace(cairo_t* cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = h * 0.25;
  radialGlow(cr, cx, cy, r * 0.8, r * 1.9, alpha(kHot, 0.5));
  starPath(cr, cx, cy, r * 1.7, r * 0.92, 10, 0, 0.15);
  fillOutline(cr, hex(0xD9DDEE), kDark, h * 0.016);
  circlePath(cr, cx, cy, r);
  fillPatternOutline(cr, sphereGradient(cx, cy, r, hex(0xC8324F)), kDark, h * 0.02);
  // A warning band across the ball.
  cairo_save(cr);
  circlePath(cr, cx, cy, r);
  cairo_clip(cr);
  cairo_rectangle(cr, cx - r, cy - r * 0.16, 2 * r, r * 0.32);
  setColor(cr, alpha(hex(0xFFD23F), 0.85));
  cairo_fill(cr);
  cairo_restore(cr);
  gloss(cr, cx - r * 0.35, cy - r * 0.4, r * 0.34, r * 0.2, 0.8, -0.6);
}

void drawArms(cairo_t* cr, double w, double h) {
  // A chain of pale oval links from one end to the other, with a faint glow behind: a tether, not a blade.
  const double cy = h / 2, linkW = h * 0.9, linkH = h * 0.42;
  cairo_rectangle(cr, 0, cy - h * 0.12, w, h * 0.24);
  setColor(cr, alpha(hex(0xB9C4FF), 0.25));
  cairo_fill(cr);
  int i = 0;
  for (double x = linkW * 0.5; x < w - linkW * 0.4; x += linkW * 0.72, ++i) {
    const double ry = (i % 2) ? linkH * 0.18 : linkH * 0.5;
    ellipsePath(cr, x, cy, linkW * 0.5, ry);
    cairo_set_line_width(cr, h * 0.13);
    setColor(cr, kDark);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.07);
    setColor(cr, lighten(kMetal, 0.35));
    cairo_stroke(cr);
  }
}

}  // namespace

ArtList gimmickArt() {
  ArtList list;
  list.push_back({"sprite/gimmick_spinner_hub", 256, 256, drawHub, kNone, "hub of diameter 0.6 of the picture"});
  list.push_back({"sprite/gimmick_spinner_mace", 256, 256, drawMace, kNone, "ball of diameter 0.5, spikes to 0.85"});
  list.push_back({"sprite/gimmick_spinner_arms", 512, 64, drawArms, kNone, "chain along the whole width"});
  return list;
}

}  // namespace art
