// The menus' art: the title's menu buttons, marks and touch prompt, the menu panel card with its header ribbons,
// the back button and the "coming soon" card text of screens still on their way.
#include <cmath>
#include <string>

#include "catalog.h"
#include "motifs.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

// One colour set for a menu topic, as 0xRRGGBB numbers that go through hex() when drawn. The body
// fades from top to bottom, ink serves for the outline and as the last colour of the caption
// style, and rim tints the glow behind a title button. header() takes the same set but leaves rim
// alone, so changing rim alters the button only.
struct Palette {
  std::uint32_t top, bottom, rim, ink;
};

// ---- icons, drawn into a square of side s centred on (cx, cy) ----

void iconHeartPlus(C cr, double cx, double cy, double s) {
  heartPath(cr, cx - s * 0.42, cy - s * 0.36, s * 0.84, s * 0.76);
  fillPatternOutline(cr, vGradient(cy - s * 0.4, cy + s * 0.4, hex(0xFF9AC4), hex(0xE2336F)), hex(0x7A0F36), s * 0.05);
  gloss(cr, cx - s * 0.2, cy - s * 0.16, s * 0.12, s * 0.07, 0.8, -0.6);
  // A small plus badge.
  const double bx = cx + s * 0.3, by = cy + s * 0.26, br = s * 0.19;
  // The badge comes after the heart so that it lies over the heart's lower right. Its far edge
  // reaches 0.3 + 0.19 = 0.49 of s from the centre, just inside the icon's half side of 0.5.
  circlePath(cr, bx, by, br);
  fillOutline(cr, hex(0x7CF0A0), hex(0x0E5A2C), s * 0.04);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s * 0.07);
  setColor(cr, hex(0xFFFFFF));
  // Both bars go into one path; the second cairo_move_to starts a new piece, so one stroke paints
  // the whole plus without a line between the bars.
  cairo_move_to(cr, bx - br * 0.55, by);
  cairo_line_to(cr, bx + br * 0.55, by);
  cairo_move_to(cr, bx, by - br * 0.55);
  cairo_line_to(cr, bx, by + br * 0.55);
  cairo_stroke(cr);
}

// Draws three panels side by side, then the route, then the star, each over the one before. All
// positions hang on the map's own corner (x0, y0) and its size, so the route and star stay on the
// paper when w or h changes.
void iconMap(C cr, double cx, double cy, double s) {
  // A folded map of three panels with a dotted route and a star flag.
  const double w = s * 0.86, h = s * 0.7, x0 = cx - w / 2, y0 = cy - h / 2;
  const Rgba panels[] = {hex(0xBFE8FF), hex(0x9AD4FA), hex(0xBFE8FF)};
  for (int i = 0; i < 3; ++i) {
    const double a = x0 + w * i / 3, b = x0 + w * (i + 1) / 3;
    const double dy = (i % 2 == 0) ? 0 : s * 0.06;
    // The fold comes from the edge shared by panels 0 and 1, at x0 + w / 3: panel 0 lowers its
    // right side and panel 1 its left side by the same 0.06 of s, at the top and at the bottom.
    // The two must stay equal or a gap opens between the panels. The other edges stay level.
    cairo_move_to(cr, a, y0 + (i % 2 == 0 ? dy : 0) + (i == 1 ? s * 0.06 : 0));
    cairo_line_to(cr, b, y0 + (i == 0 ? s * 0.06 : 0));
    cairo_line_to(cr, b, y0 + h + (i == 0 ? s * 0.06 : 0));
    cairo_line_to(cr, a, y0 + h + (i == 1 ? s * 0.06 : 0));
    cairo_close_path(cr);
    fillOutline(cr, panels[i], hex(0x1E4A7A), s * 0.035);
  }
  cairo_set_line_width(cr, s * 0.04);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The dots come from the round caps: a dash of 0.01 s gets half the line width, 0.02 s, added at
  // each end, so it shows as a dot about 0.05 s long with 0.03 s of space before the next.
  const double dash[] = {s * 0.01, s * 0.07};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, hex(0xE2336F));
  cairo_move_to(cr, x0 + w * 0.12, y0 + h * 0.82);
  cairo_curve_to(cr, x0 + w * 0.4, y0 + h * 0.9, x0 + w * 0.35, y0 + h * 0.35, x0 + w * 0.72, y0 + h * 0.3);
  cairo_stroke(cr);
  // The dash pattern belongs to the context, not to the path, so it must be cleared here or later
  // strokes would come out dotted too.
  cairo_set_dash(cr, nullptr, 0, 0);
  StarLook look;
  look.face = false;
  drawCuteStar(cr, x0 + w * 0.76, y0 + h * 0.26, s * 0.17, look);
}

void iconTrophy(C cr, double cx, double cy, double s) {
  // The gradient runs in picture coordinates from cy - 0.4 s to cy + 0.4 s, so the lip, stem and
  // foot of the cup share one sweep from pale to deep gold.
  cairo_pattern_t* gold = vGradient(cy - s * 0.4, cy + s * 0.4, hex(0xFFF3A0), hex(0xF09A1E));
  // Handles.
  cairo_set_line_width(cr, s * 0.07);
  setColor(cr, hex(0xC9610E));
  // With y pointing down, 0.5 to 1.5 pi passes through the left point, giving the left handle; the
  // other arc passes through 0 and gives the right one. Each is stroked by itself, because
  // cairo_arc would draw a straight line from the end of the first to the start of the second.
  // They come before the cup, which covers their upper ends.
  cairo_arc(cr, cx - s * 0.26, cy - s * 0.12, s * 0.13, kPi * 0.5, kPi * 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, cx + s * 0.26, cy - s * 0.12, s * 0.13, -kPi * 0.5, kPi * 0.5);
  cairo_stroke(cr);
  // Cup.
  cairo_move_to(cr, cx - s * 0.3, cy - s * 0.36);
  cairo_line_to(cr, cx + s * 0.3, cy - s * 0.36);
  // The right side is traced downwards and the left side upwards with the same numbers mirrored
  // about cx. A change to one curve or foot point needs the same change on the other side, or the
  // cup turns lopsided.
  cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.12, cy + s * 0.14, cx + s * 0.06, cy + s * 0.16);
  cairo_line_to(cr, cx + s * 0.06, cy + s * 0.26);
  cairo_line_to(cr, cx + s * 0.22, cy + s * 0.36);
  cairo_line_to(cr, cx - s * 0.22, cy + s * 0.36);
  cairo_line_to(cr, cx - s * 0.06, cy + s * 0.26);
  cairo_line_to(cr, cx - s * 0.06, cy + s * 0.16);
  cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.14, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3, cy - s * 0.36);
  cairo_close_path(cr);
  fillPatternOutline(cr, gold, hex(0x7A3410), s * 0.04);
  gloss(cr, cx - s * 0.14, cy - s * 0.2, s * 0.05, s * 0.12, 0.75, 0.2);
  starPath(cr, cx + s * 0.02, cy - s * 0.12, s * 0.11, s * 0.05);
  fillOutline(cr, hex(0xFFFFFF, 0.95), hex(0xC9610E), s * 0.02);
}

void iconHint(C cr, double cx, double cy, double s) {
  // An open book with a question mark above it.
  for (int side : {-1, 1}) {
    // Each page starts and ends on the spine at x = cx, and side only flips the sign of the other
    // x offsets. Both pages therefore meet exactly along the fold, and one set of numbers shapes
    // both.
    cairo_move_to(cr, cx, cy + s * 0.3);
    cairo_curve_to(cr, cx + side * s * 0.15, cy + s * 0.22, cx + side * s * 0.3, cy + s * 0.24, cx + side * s * 0.42,
                   cy + s * 0.3);
    cairo_line_to(cr, cx + side * s * 0.42, cy - s * 0.02);
    cairo_curve_to(cr, cx + side * s * 0.3, cy - s * 0.08, cx + side * s * 0.15, cy - s * 0.08, cx, cy);
    cairo_close_path(cr);
    fillOutline(cr, hex(side < 0 ? 0xFFF6E0 : 0xFFE9C2), hex(0x6A3A00), s * 0.035);
  }
  TextStyle q = capText(0xFFFFFF, 0xCFEFFF, 0x123A70);
  drawText(cr, "?", cx, cy - s * 0.22, s * 0.5, q);
}

// Walks once round the gear with four points per tooth, 32 in all and 11.25 degrees apart. Points
// 1 and 2 of each four lie on the outer radius, 0 and 3 on the inner one, so a tooth is a rising
// flank, a flat top, a falling flank and then a gap.
void iconGear(C cr, double cx, double cy, double s) {
  const int teeth = 8;
  const double ro = s * 0.42, ri = s * 0.32;
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = 2 * kPi * i / (teeth * 4);
    const double r = (i % 4 == 1 || i % 4 == 2) ? ro : ri;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  // After cairo_close_path the current point is back at the first tooth; without a new sub-path
  // the arc would be joined to it by a line. The arc adds the axle hole to the same path as the
  // teeth.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, s * 0.13, 2 * kPi, 0);
  // Even-odd filling leaves the inner circle empty, as a point inside it is enclosed twice. The
  // rule stays set in the context, so it goes back to winding right after the fill.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillPatternOutline(cr, vGradient(cy - ro, cy + ro, hex(0xE9E6F8), hex(0x9C98B8)), hex(0x34305A), s * 0.04);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  gloss(cr, cx - s * 0.16, cy - s * 0.2, s * 0.1, s * 0.05, 0.6, -0.5);
}

using Icon = void (*)(C, double, double, double);

// A rounded tile with the icon in its upper part and the caption on a plate below.
DrawFn titleButton(const char* caption, Icon icon, Palette p) {
  // The closure runs after titleButton has returned, so it captures by value. For the caption that
  // copies only the pointer: the text itself must live on, as the string literals in menuArt do.
  return [caption, icon, p](C cr, double w, double h) {
    const double r = w * 0.2;
    // The glow is drawn from the same rounded shape as the tile and before it, so the tile hides
    // the middle and only the rim of light stays visible. Keep the two shapes alike, or the light
    // no longer follows the tile.
    shapeGlow(cr, w, h, 6, hex(p.rim, 0.5), [&](C c) { roundedRectPath(c, 8, 8, w - 16, h - 16, r); });
    roundedRectPath(cr, 8, 8, w - 16, h - 16, r);
    fillPatternOutline(cr, vGradient(8, h - 8, hex(p.top), hex(p.bottom)), hex(p.ink), 5);
    // The pale sheen ends above the caption plate. At 200 x 234 it runs from 16 to about 161,
    // while the plate starts at about 168, so the two translucent layers do not overlap.
    roundedRectPath(cr, 16, 16, w - 32, h * 0.62, r * 0.75);
    setColor(cr, hex(0xFFFFFF, 0.16));
    cairo_fill(cr);
    gloss(cr, w * 0.3, h * 0.13, w * 0.17, h * 0.04, 0.55, -0.1);
    // The icon gets its centre and a side of 0.62 w. At 200 x 234 that is a square of 124 centred
    // at y 86.6, so it spans about 25 to 149 and clears the plate.
    icon(cr, w / 2, h * 0.37, w * 0.62);
    const double py = h * 0.72, ph = h * 0.2;
    roundedRectPath(cr, w * 0.09, py, w * 0.82, ph, ph / 2);
    setColor(cr, hex(0x120826, 0.45));
    cairo_fill(cr);
    fitText(cr, caption, w * 0.12, py + ph * 0.08, w * 0.76, ph * 0.84, capText(0xFFFFFF, 0xFFF0FA, p.ink));
  };
}

// A small captioned pill like the save reset beside it.
void drawTutorialPill(C cr, double w, double h) {
  // The radius is half the inset height, 30 for a picture 64 high, so the ends are full half
  // circles. The inset of 2 leaves room for the outer half of the 2.5 wide rim, 1.25.
  roundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  cairo_pattern_t* g = vGradient(0, h, hex(0x2C6A9E, 0.92), hex(0x163A66, 0.92));
  cairo_set_source(cr, g);
  // Keeps the path after filling, so the rim below strokes exactly the same shape. The pattern can
  // be released straight after, because the context holds its own reference while it is the
  // source.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xB3E4FF, 0.9));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  TextStyle s = capText(0xFFFFFF, 0xD6F0FF, 0x0F2A50);
  s.shine = 0.2;
  s.shadowOffset = 0.04;
  fitText(cr, "HOW TO PLAY", h * 0.35, h * 0.18, w - h * 0.7, h * 0.64, s);
}

// The shape is a capsule: the inset height is 62 at a picture height of 70, and half of it, 31, is
// the corner radius. If the inset changes, it has to change in the radius as well.
void drawNewMark(C cr, double w, double h) {
  roundedRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(0xFF7A8A), hex(0xD81E4A)), hex(0xFFFFFF), 4);
  fitText(cr, "NEW!", w * 0.14, h * 0.16, w * 0.72, h * 0.68, capText(0xFFFFFF, 0xFFF3C0, 0x6A0A22));
}

void drawHardMark(C cr, double w, double h) {
  // A ribbon with folded tails.
  const double t = h * 0.22;
  // The tails are drawn before the body, which then covers their inner ends. At a width of 368 a
  // tail reaches in to about 51 while the body begins at about 33, so about 18 overlap and no gap
  // shows at the fold.
  for (int side : {-1, 1}) {
    const double x = side < 0 ? 0 : w;
    cairo_move_to(cr, x, t);
    cairo_line_to(cr, x - side * w * 0.14, t);
    cairo_line_to(cr, x - side * w * 0.14, h - 2);
    cairo_line_to(cr, x, h - 2);
    // This point lies further in than the two outer corners and halfway between the tail's top and
    // the picture's bottom edge, which cuts the swallowtail notch. Multiplying by side turns the
    // same offset inward at both ends.
    cairo_line_to(cr, x - side * w * 0.05, (t + h) / 2);
    cairo_close_path(cr);
    fillOutline(cr, hex(0x8A1030), hex(0x3A0512), 3);
  }
  // The body stops at h - t while the tails start at t and go down to h - 2, so the tails hang
  // lower than the body and look folded behind it.
  roundedRectPath(cr, w * 0.09, 3, w * 0.82, h - t - 3, 10);
  fillPatternOutline(cr, vGradient(0, h, hex(0xFF6A5A), hex(0xC0182E)), hex(0x4A0616), 4);
  gloss(cr, w * 0.35, h * 0.2, w * 0.16, h * 0.06, 0.5, -0.05);
  fitText(cr, "HARD MODE", w * 0.14, h * 0.1, w * 0.72, h * 0.58, capText(0xFFFFFF, 0xFFE0D0, 0x5A0616));
}

void drawTitleStar(C cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, w * 0.1, w * 0.5, hex(0xFFF1A0, 0.45));
  StarLook look;
  drawCuteStar(cr, w / 2, h / 2, w * 0.36, look);
}

void drawTouchHand(C cr, double w, double h) {
  // Tap ripples at the fingertip.
  const double tx = w * 0.3, ty = h * 0.2;
  for (double r : {0.1, 0.17}) {
    circlePath(cr, tx, ty, w * r);
    // The inner ring, 0.1, falls below the 0.12 limit and gets 0.7 opacity; the outer, 0.17, gets
    // 0.4, so the ripple fades outwards. A new radius in the list picks its strength by the same
    // limit.
    setColor(cr, hex(0xFFFFFF, r < 0.12 ? 0.7 : 0.4));
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
  }
  // A white glove: index finger up and to the left, the fist below.
  cairo_save(cr);
  // From here the hand is drawn around its own origin, with the finger along negative y. Turning
  // by -0.45 radians leans it to the left: at 136 x 136 the tip at -4.1 u lands near (46, 29),
  // close to the ripple centre (41, 27). Moving or turning the hand means moving tx and ty too.
  cairo_translate(cr, w * 0.52, h * 0.58);
  cairo_rotate(cr, -0.45);
  const double u = w * 0.1;
  roundedRectPath(cr, -u * 0.55, -u * 4.1, u * 1.1, u * 3.6, u * 0.55);
  fillOutline(cr, hex(0xFFFFFF), hex(0x3A1C5C), w * 0.03);
  // The fist begins at -1.2 u and the finger ends at -0.5 u. Drawn second, the fist covers the
  // finger's lower end and its outline there, so the two read as one hand.
  roundedRectPath(cr, -u * 1.6, -u * 1.2, u * 3.4, u * 3.3, u * 1.1);
  fillOutline(cr, hex(0xFFFFFF), hex(0x3A1C5C), w * 0.03);
  cairo_set_line_width(cr, w * 0.02);
  setColor(cr, hex(0x3A1C5C, 0.6));
  for (double x : {-0.4, 0.5}) {
    cairo_move_to(cr, u * x, -u * 1.1);
    cairo_line_to(cr, u * x, -u * 0.2);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// This is also the base layer of drawCreditsCard and tutorialHint, which call it first and write
// on top. Their pictures have other proportions, so the twinkles follow both w and h in position
// but only w in size. Moving the twinkles or the borders here affects the text margins of those
// two cards.
void drawMenuPanel(C cr, double w, double h) {
  const double r = w * 0.08;
  shapeGlow(cr, w, h, 10, hex(0xB38CFF, 0.45), [&](C c) { roundedRectPath(c, 14, 14, w - 28, h - 28, r); });
  roundedRectPath(cr, 14, 14, w - 28, h - 28, r);
  cairo_pattern_t* g = vGradient(14, h - 14, hex(0x3A2477, 0.96), hex(0x1A1040, 0.96));
  cairo_set_source(cr, g);
  // The path is kept for the outer border, so fill and border match exactly. The inner border is a
  // new path, 12 further in, with its radius cut to 0.8 so the corners look nested.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFD6F0, 0.95));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  roundedRectPath(cr, 26, 26, w - 52, h - 52, r * 0.8);
  setColor(cr, hex(0xB9A2FF, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A twinkle in each corner, as far in at the bottom as at the top: the panels' BACK button stands on the
  // middle of the bottom edge.
  for (auto [x, y] : {std::pair{0.1, 0.12}, std::pair{0.9, 0.12}, std::pair{0.1, 0.88}, std::pair{0.9, 0.88}}) {
    twinklePath(cr, w * x, h * y, w * 0.03, w * 0.033, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

// Only the caption pointer and a copy of the colours are kept, so the caption must outlive the
// returned function, as a literal does. The capsule and the caption box scale with the picture;
// fitText gets a box inset by a tenth of the width on either side.
DrawFn header(const char* caption, Palette p) {
  return [caption, p](C cr, double w, double h) {
    roundedRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    fillPatternOutline(cr, vGradient(0, h, hex(p.top), hex(p.bottom)), hex(p.ink), 4);
    gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.6, -0.1);
    fitText(cr, caption, w * 0.1, h * 0.14, w * 0.8, h * 0.72, capText(0xFFFFFF, 0xFFF0FA, p.ink));
  };
}

void drawSoon(C cr, double w, double h) {
  StarLook look;
  drawCuteStar(cr, w / 2, h * 0.22, h * 0.2, look);
  // The two captions have separate boxes stacked by height: at 200 high the large one takes 88 to
  // 148 and the small one 156 to 190. Each is fitted by itself, so their sizes are independent.
  fitText(cr, "COMING SOON", w * 0.05, h * 0.44, w * 0.9, h * 0.3, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  TextStyle small = capText(0xF4ECFF, 0xD8C8FF, 0x2C1A70);
  small.shine = 0.1;
  fitText(cr, "THIS SCREEN IS ON ITS WAY", w * 0.06, h * 0.78, w * 0.88, h * 0.17, small);
}

void drawBack(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(0xB9A2FF), hex(0x6A4FC8)), hex(0x2C1A70), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  // A back arrow before the caption.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, h * 0.1);
  setColor(cr, hex(0xFFFFFF));
  // The arrow and the caption are placed in units of the height from the left, so they keep their
  // spacing if the button gets wider. At 300 x 96 the arrow spans x 60 to 82, and the caption box
  // runs from about 106 to 252.
  cairo_move_to(cr, h * 0.85, h * 0.3);
  cairo_line_to(cr, h * 0.62, h * 0.5);
  cairo_line_to(cr, h * 0.85, h * 0.7);
  cairo_stroke(cr);
  fitText(cr, "BACK", h * 1.1, h * 0.2, w - h * 1.6, h * 0.6, capText(0xFFFFFF, 0xF4F4F4, 0x2C1A70));
}


// ---- options ----

DrawFn switchLook(bool on) {
  // Both states come from one function, so the two pictures share outline, knob size and text
  // height, and only the colours and sides differ.
  return [on](C cr, double w, double h) {
    roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    if (on) fillPatternOutline(cr, vGradient(0, h, hex(0x7CF0A0), hex(0x23A85A)), hex(0x0E5A2C), 4);
    else fillPatternOutline(cr, vGradient(0, h, hex(0x9A98A8), hex(0x5E5C6E)), hex(0x34323F), 4);
    // The knob sits at the end the state names.
    const double r = (h - 6) / 2 - 5, kx = on ? w - h / 2 : h / 2;
    // The knob keeps 5 free inside the capsule. At 200 x 90 its radius is 37 and its centre is at
    // x 155 for on and 45 for off.
    circlePath(cr, kx, h / 2, r);
    fillPatternOutline(cr, sphereGradient(kx, h / 2, r, hex(0xFFFFFF)), hex(0x34323F, 0.6), 2);
    const double tx = on ? h * 0.3 : h;
    // The word takes the side the knob leaves free. At 200 x 90 the box is 83 wide: ON fills 27 to
    // 110, left of a knob starting at 118, and OFF fills 90 to 173, right of a knob ending at 82.
    fitText(cr, on ? "ON" : "OFF", tx, h * 0.2, w - h * 1.3, h * 0.6,
            capText(0xFFFFFF, 0xF0F0F0, on ? 0x0E5A2C : 0x34323F));
  };
}

// Draws bare text with no plate behind it, so the rest of the picture stays empty. The closure
// keeps the pointer, not the characters; the caption must therefore outlive it.
DrawFn label(const char* caption) {
  return [caption](C cr, double w, double h) {
    TextStyle t = capText(0xFFFFFF, 0xFFE3F3, 0x3A1C5C);
    fitText(cr, caption, 4, h * 0.1, w - 8, h * 0.8, t);
  };
}

void drawCredits(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(0xFFE27A), hex(0xF08A2D)), hex(0x7A3410), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  // The caption box leaves half the height free at each end, which is the zone where the capsule
  // is rounded: at 300 x 96 it runs from 48 to 252.
  fitText(cr, "CREDITS", h * 0.5, h * 0.2, w - h, h * 0.6, capText(0xFFFFFF, 0xFFF0D8, 0x7A3410));
}

void drawCreditsCard(C cr, double w, double h) {
  // The card has to come first, since its fill would otherwise cover the text and the star.
  drawMenuPanel(cr, w, h);
  // Clear of the card's corner twinkles.
  fitText(cr, "THANK YOU", w * 0.16, h * 0.08, w * 0.68, h * 0.1, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  // This line may start further left than the one above, at 0.12 w, because its box begins at 0.18
  // h, below the row of the corner twinkles at 0.12 h.
  fitText(cr, "FOR PLAYING!", w * 0.12, h * 0.18, w * 0.76, h * 0.09, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  StarLook look;
  drawCuteStar(cr, w / 2, h * 0.42, w * 0.14, look);
  TextStyle body = capText(0xF4ECFF, 0xD8C8FF, 0x2C1A70);
  body.shine = 0.1;
  // The game's name, then the two credit lines at one size.
  fitText(cr, "PRINCESS SWING", w * 0.1, h * 0.58, w * 0.8, h * 0.06, body);
  // Both lines sit in one array because fitTextAmong receives the whole group along with the line
  // to draw. The rows start at 0.655 h and 0.73 h, which at 700 high is 458.5 and 511, each in a
  // box 42 high.
  const std::string credits[] = {"GAME, ART AND MUSIC", "BY THE PRINCESS SWING TEAM"};
  for (int i = 0; i < 2; ++i)
    fitTextAmong(cr, credits[i], credits, w * 0.1, h * (0.655 + 0.075 * i), w * 0.8, h * 0.06, body);
  TextStyle tap = capText(0xFFF3A0, 0xFFB62E, 0x6A3A00);
  fitText(cr, "TAP TO GO ON", w * 0.2, h * 0.84, w * 0.6, h * 0.07, tap);
}

// ---- hints ----

struct HintText {
  // The title carries no number, as hintPage puts it in front. The two lines are one sentence
  // broken by hand, so a new text has to be split where both halves come out at a similar length;
  // a long half shrinks its partner as well.
  const char* title;
  const char* line1;
  const char* line2;
};

// The position in this table is what ties a hint together: the same index picks the drawing in
// hintPicture, and index + 1 gives the printed number and the file name. Reordering rows means
// reordering the cases there. kTutorial also refers to those cases by number.
const HintText kHints[8] = {
    {"TOUCH", "TOUCH ANYWHERE: THE ROPE", "HOOKS THERE AND SHE SWINGS"},
    {"HOLD", "HOLD YOUR FINGER DOWN TO", "PULL THE ROPE IN AND SPIN"},
    {"LET GO", "LIFT YOUR FINGER AND SHE", "FLIES ON THE WAY SHE MOVES"},
    {"STARS", "HOOK A PLANET, RISE PAST", "IT: IT TURNS INTO A STAR"},
    {"COMBO", "SEVERAL PLANETS ON ONE", "ROPE MAKE A BIG COMBO"},
    {"DANGER", "METEORS AND PLANETS YOU", "BUMP INTO COST A LIFE"},
    {"KEEP CLIMBING", "STAND STILL AND METEORS", "WILL RAIN DOWN ON YOU"},
    {"LIVES", "COINS BUY LIVES; STAR", "PIECES RAISE THE LIFE LIMIT"},
};

// A small planet with a soft band.
void planet(C cr, double cx, double cy, double r, std::uint32_t base) {
  // The rim is the base colour darkened by half, and its width follows r, so one colour is enough
  // to get a matching planet at any size.
  circlePath(cr, cx, cy, r);
  fillPatternOutline(cr, sphereGradient(cx, cy, r, hex(base)), darken(hex(base), 0.5), r * 0.08);
}

// Here s is the radius of the dot, not the side of a box as in the icons. The outline and the face
// scale with it, so callers set only the place and the radius.
void princessDot(C cr, double x, double y, double s) {
  circlePath(cr, x, y, s);
  fillOutline(cr, hex(0xFFB3D9), hex(0x8A1E63), s * 0.2);
  drawHappyFace(cr, x, y, s * 1.2, hex(0x5A1370));
}

// The last argument is the line width. Width, colour and the round cap stay set in the context
// after the call, so code that strokes next should set what it depends on.
void rope(C cr, double x0, double y0, double x1, double y1, double s) {
  cairo_set_line_width(cr, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, hex(0xFFF1C9));
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Dash and gap are multiples of the line width, so thick and thin circles look alike: a width of
// 0.02 s gives dashes of 0.03 s and gaps of 0.024 s. Round caps would lengthen each dash by lw and
// leave a gap of only 0.2 lw; rope() switches them on, so hintPicture draws its arcs first. The
// path must be empty on entry, or cairo_arc joins to it with a line.
void arc(C cr, double cx, double cy, double r, double a0, double a1, double lw, const Rgba& c) {
  cairo_set_line_width(cr, lw);
  setColor(cr, c);
  const double dash[] = {lw * 1.5, lw * 1.2};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_arc(cr, cx, cy, r, a0, a1);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The picture of each hint in the box (x, y, s, s).
void hintPicture(C cr, int i, double x, double y, double s) {
  // Every length below is a fraction of s, so the same drawing serves hintPage, where s is 288,
  // and tutorialHint, where it is about 141. Later shapes cover earlier ones, which is why the
  // princess comes after her rope.
  const double cx = x + s / 2, cy = y + s / 2;
  const Rgba dash = hex(0xFFFFFF, 0.6);
  switch (i) {
    case 0: {  // a touch point, the rope, her circling it
      arc(cr, cx, cy, s * 0.3, 0, 2 * kPi, s * 0.02, dash);
      // An offset of 0.21 s on both axes is a distance of about 0.297 s, so the rope ends on the
      // dashed circle of radius 0.3 s. Changing one radius or offset alone takes her off her path.
      rope(cr, cx, cy, cx + s * 0.21, cy + s * 0.21, s * 0.02);
      for (double r : {0.05, 0.09}) {
        circlePath(cr, cx, cy, s * r);
        setColor(cr, hex(0xFFFFFF, 0.8));
        cairo_set_line_width(cr, s * 0.015);
        cairo_stroke(cr);
      }
      princessDot(cr, cx + s * 0.21, cy + s * 0.21, s * 0.08);
      break;
    }
    case 1: {  // a shorter rope and a tighter, faster circle
      arc(cr, cx, cy, s * 0.34, 0, 2 * kPi, s * 0.015, hex(0xFFFFFF, 0.3));
      // The wide faint circle stands for the longer rope and the stronger inner one for the
      // shortened rope. Her place at 0.18 s from the centre equals the inner radius, so she sits
      // on that circle.
      arc(cr, cx, cy, s * 0.18, 0, 2 * kPi, s * 0.025, dash);
      rope(cr, cx, cy, cx + s * 0.18, cy, s * 0.02);
      princessDot(cr, cx + s * 0.18, cy, s * 0.08);
      cairo_set_line_width(cr, s * 0.03);
      setColor(cr, hex(0xFFD83A));
      // The open angle has its point at 0.28 s and its ends at 0.36 s, so it points inwards,
      // between the two circles, and shows the pull.
      cairo_move_to(cr, cx + s * 0.36, cy - s * 0.06);
      cairo_line_to(cr, cx + s * 0.28, cy);
      cairo_line_to(cr, cx + s * 0.36, cy + s * 0.06);
      cairo_stroke(cr);
      break;
    }
    case 2: {  // off she flies along the tangent
      // The arc runs from its left point to its top, which lies at (cx - 0.12 s, cy - 0.12 s). The
      // flight line starts right there and is level, as the tangent at the top of a circle is, so
      // arc and line join smoothly.
      arc(cr, cx - s * 0.12, cy + s * 0.1, s * 0.22, kPi, 1.5 * kPi, s * 0.02, dash);
      cairo_set_line_width(cr, s * 0.025);
      setColor(cr, hex(0xFFD83A));
      cairo_move_to(cr, cx - s * 0.12, cy - s * 0.12);
      cairo_line_to(cr, cx + s * 0.3, cy - s * 0.12);
      cairo_stroke(cr);
      // The shaft is already stroked, so the head is a path of its own and can be filled. Its tip,
      // at 0.4 s, is level with the shaft.
      cairo_move_to(cr, cx + s * 0.3, cy - s * 0.2);
      cairo_line_to(cr, cx + s * 0.4, cy - s * 0.12);
      cairo_line_to(cr, cx + s * 0.3, cy - s * 0.04);
      cairo_close_path(cr);
      cairo_fill(cr);
      princessDot(cr, cx + s * 0.12, cy - s * 0.12, s * 0.08);
      break;
    }
    case 3: {  // a planet turning into a star
      planet(cr, cx - s * 0.2, cy + s * 0.1, s * 0.14, 0x7FB8FF);
      cairo_set_line_width(cr, s * 0.03);
      setColor(cr, hex(0xFFFFFF, 0.8));
      cairo_move_to(cr, cx - s * 0.02, cy);
      cairo_line_to(cr, cx + s * 0.08, cy);
      cairo_stroke(cr);
      drawCuteStar(cr, cx + s * 0.24, cy - s * 0.02, s * 0.16, StarLook{});
      break;
    }
    case 4: {  // three planets on one rope, "x3"
      // The centres fall at 0.22, 0.50 and 0.78 of the box, evenly spaced about its middle. The
      // count is also written out in the "x3" label, so the two have to change together.
      for (int k = 0; k < 3; ++k) planet(cr, x + s * (0.22 + 0.28 * k), cy + s * 0.12, s * 0.09, 0xFFA6C9);
      rope(cr, x + s * 0.1, cy - s * 0.2, x + s * 0.9, cy - s * 0.2, s * 0.02);
      fitText(cr, "x3", cx - s * 0.2, y + s * 0.02, s * 0.4, s * 0.28, capText(0xFFF3A0, 0xFFB62E, 0x6A3A00));
      break;
    }
    case 5: {  // a meteor with its tail
      // The gradient runs from clear at the far upper left to nearly opaque at the centre, so the
      // tail fades out behind the meteor. The meteor is drawn after it and covers the wide end of
      // the triangle.
      cairo_pattern_t* tail = cairo_pattern_create_linear(cx - s * 0.35, cy - s * 0.3, cx, cy);
      addStop(tail, 0, hex(0xFF8A3A, 0));
      addStop(tail, 1, hex(0xFFC24A, 0.9));
      cairo_move_to(cr, cx - s * 0.38, cy - s * 0.34);
      cairo_line_to(cr, cx + s * 0.06, cy - s * 0.08);
      cairo_line_to(cr, cx - s * 0.08, cy + s * 0.06);
      cairo_close_path(cr);
      cairo_set_source(cr, tail);
      cairo_fill(cr);
      cairo_pattern_destroy(tail);
      planet(cr, cx + s * 0.02, cy + s * 0.02, s * 0.12, 0x9A6A4A);
      heartPath(cr, cx + s * 0.18, cy + s * 0.14, s * 0.2, s * 0.18);
      fillOutline(cr, hex(0xFF5A7A), hex(0x7A0F36), s * 0.015);
      break;
    }
    case 6: {  // an arrow up and meteors behind
      cairo_set_line_width(cr, s * 0.06);
      setColor(cr, hex(0x7CF0A0));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx, cy + s * 0.3);
      cairo_line_to(cr, cx, cy - s * 0.2);
      cairo_stroke(cr);
      // The shaft and the head are stroked separately but share width, colour and round cap. The
      // shaft stops at -0.2 s, inside the angle whose tip is at -0.3 s.
      cairo_move_to(cr, cx - s * 0.14, cy - s * 0.1);
      cairo_line_to(cr, cx, cy - s * 0.3);
      cairo_line_to(cr, cx + s * 0.14, cy - s * 0.1);
      cairo_stroke(cr);
      for (int k = 0; k < 2; ++k) planet(cr, cx + (k ? 0.3 : -0.3) * s, cy + s * 0.25, s * 0.07, 0x9A6A4A);
      // Drawn last so that she covers the foot of the arrow: the shaft begins at 0.3 s below the
      // centre and her dot reaches from 0.27 s to 0.41 s.
      princessDot(cr, cx, cy + s * 0.34, s * 0.07);
      break;
    }
    // Index 7 lands here, and so does any other number without a case of its own. A ninth hint
    // would therefore show this picture until it gets its own case.
    default: {  // a coin, a heart and a star piece
      drawCoinFace(cr, cx - s * 0.26, cy, s * 0.13);
      heartPath(cr, cx - s * 0.12, cy - s * 0.12, s * 0.24, s * 0.22);
      fillOutline(cr, hex(0xFF7AA8), hex(0x7A0F36), s * 0.015);
      StarLook piece;
      // The piece reuses the star drawing but without the face and in blue, which sets it apart
      // from the full stars in the other pictures.
      piece.face = false;
      piece.light = hex(0xD6F4FF);
      piece.mid = hex(0x8FD8FF);
      piece.deep = hex(0x3A8AD0);
      piece.outline = hex(0x123A70);
      drawCuteStar(cr, cx + s * 0.27, cy, s * 0.13, piece);
      break;
    }
  }
}

// The index must be 0 to 7, as kHints is read without a range check. The texts are looked up when
// the picture is drawn, not when the function is made; the table has static lifetime, so that
// works.
DrawFn hintPage(int i) {
  return [i](C cr, double w, double h) {
    roundedRectPath(cr, 6, 6, w - 12, h - 12, w * 0.07);
    cairo_pattern_t* g = vGradient(6, h - 6, hex(0x2A1A5E, 0.96), hex(0x160D3A, 0.96));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0xB9A2FF, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const HintText& t = kHints[i];
    // The printed number starts at 1 while the index starts at 0, so index 0 gives "1. TOUCH", the
    // same number as in the file name hint_page_1.
    fitText(cr, std::to_string(i + 1) + ". " + t.title, w * 0.1, h * 0.04, w * 0.8, h * 0.12,
            capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
    // The picture box is square and sized by the width alone: 288 at a width of 400, with 56 free
    // on each side.
    hintPicture(cr, i, w * 0.14, h * 0.17, w * 0.72);
    TextStyle body = capText(0xFFFFFF, 0xF0E8FF, 0x2C1A70);
    body.shine = 0.1;
    const std::string lines[] = {t.line1, t.line2};  // one size for both lines
    fitTextAmong(cr, lines[0], lines, w * 0.06, h * 0.76, w * 0.88, h * 0.085, body);
    fitTextAmong(cr, lines[1], lines, w * 0.06, h * 0.86, w * 0.88, h * 0.085, body);
  };
}

DrawFn hintArrow(bool right) {
  return [right](C cr, double w, double h) {
    circlePath(cr, w / 2, h / 2, w * 0.44);
    fillPatternOutline(cr, vGradient(0, h, hex(0x8CF0B0), hex(0x2AA862)), hex(0x0E5A2C), 3);
    // The sign flips only the x offsets. At 96 wide the right arrow has its base at about 36 and
    // its tip at about 63; the left arrow has them at about 60 and 33, an exact mirror image.
    const double d = right ? 1 : -1;
    cairo_move_to(cr, w / 2 - d * w * 0.12, h * 0.28);
    cairo_line_to(cr, w / 2 + d * w * 0.16, h / 2);
    cairo_line_to(cr, w / 2 - d * w * 0.12, h * 0.72);
    cairo_close_path(cr);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
  };
}

// Both states use the same radius and outline width, so switching between the pictures changes the
// colour and not the apparent size.
DrawFn hintDot(bool on) {
  return [on](C cr, double w, double h) {
    circlePath(cr, w / 2, h / 2, w * 0.4);
    if (on) fillOutline(cr, hex(0xFFD83A), hex(0x7A3410), 2);
    else fillOutline(cr, hex(0x5A4E8A, 0.8), hex(0x2C1A70), 2);
  };
}


// ---- the guided first run ----

struct TutorialText {
  // The lines follow the same rule as in HintText: one sentence broken by hand into two parts that
  // are drawn at one common size.
  const char* title;
  const char* line1;
  const char* line2;
  int picture;  // the hint page picture shown beside it
};

// The picture numbers count from 0, as hintPicture does: 3 is the planet that turns into a star, 1
// the shortened rope, 4 the three planets and 6 the upward arrow. If those cases are reordered,
// these numbers must follow.
const TutorialText kTutorial[4] = {
    {"YOUR FIRST STAR!", "HOOK A PLANET, THEN RISE", "PAST IT TO MAKE A STAR", 3},
    {"HOLD AND LET GO", "HOLD TO PULL THE ROPE IN,", "LET GO TO FLY ON", 1},
    {"COMBO!", "HOOK SEVERAL PLANETS ON", "ONE ROPE FOR MORE STARS", 4},
    {"WELL DONE!", "KEEP CLIMBING, AND WATCH", "OUT FOR METEORS", 6},
};

// The index must be 0 to 3, since kTutorial is read without a range check. The card goes down
// first, then the title, the borrowed picture and the texts on top of it.
DrawFn tutorialHint(int i) {
  return [i](C cr, double w, double h) {
    drawMenuPanel(cr, w, h);
    const TutorialText& t = kTutorial[i];
    // Clear of the card's corner twinkles.
    fitText(cr, t.title, w * 0.17, h * 0.07, w * 0.66, h * 0.16, capText(0xFFF3A0, 0xFFB62E, 0x6A3A00));
    // The box starts at 0.34 w and is 0.32 w wide, so it ends at 0.66 w and is centred. Its side
    // depends on the width only: about 141 at 440.
    hintPicture(cr, t.picture, w * 0.34, h * 0.22, w * 0.32);
    TextStyle body = capText(0xFFFFFF, 0xF0E8FF, 0x2C1A70);
    body.shine = 0.1;
    const std::string lines[] = {t.line1, t.line2};  // one size for both lines
    fitTextAmong(cr, lines[0], lines, w * 0.07, h * 0.6, w * 0.86, h * 0.1, body);
    fitTextAmong(cr, lines[1], lines, w * 0.07, h * 0.71, w * 0.86, h * 0.1, body);
    fitText(cr, "TAP TO GO ON", w * 0.25, h * 0.84, w * 0.5, h * 0.08, capText(0x8CF0B0, 0x2AA862, 0x0E3A1C));
  };
}

void drawTutorialRibbon(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(0x8CF0B0), hex(0x2AA862)), hex(0x0E5A2C), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.6, -0.05);
  // The box starts and ends half a height from the picture's edges, 36 at 72 high, so the word
  // keeps out of the rounded ends.
  fitText(cr, "TUTORIAL", h * 0.5, h * 0.18, w - h, h * 0.64, capText(0xFFFFFF, 0xF0FFF4, 0x0E5A2C));
}

void drawTutorialBanner(C cr, double w, double h) {
  // Here the radius is 0.3 h, less than half the height, so the banner keeps short straight sides
  // instead of the half-round ends of the pills.
  roundedRectPath(cr, 6, 6, w - 12, h - 12, h * 0.3);
  cairo_pattern_t* g = vGradient(6, h - 6, hex(0x2A1A5E, 0.9), hex(0x160D3A, 0.9));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0x8CF0B0, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  fitText(cr, "YOUR FIRST FLIGHT", w * 0.1, h * 0.12, w * 0.8, h * 0.38, capText(0xFFFFFF, 0xF0FFF4, 0x0E5A2C));
  TextStyle body = capText(0xFFF3A0, 0xFFB62E, 0x6A3A00);
  body.shine = 0.1;
  // The two texts have boxes that do not touch: at 112 high the title takes about 13 to 56 and
  // this line about 63 to 96. They are fitted separately, and the longer line gets the wider box.
  fitText(cr, "TOUCH WHERE THE HAND POINTS", w * 0.08, h * 0.56, w * 0.84, h * 0.3, body);
}


// ---- the swing guide ----
// The ring round the anchor with the way she swings marked on it. The game turns the sprite so that the
// character sits at its left point for a clockwise swing and at its right point (the mirrored sprite) for an
// anticlockwise one; a bright arc leaves her spot in the direction of travel and chevrons round the ring repeat
// the sense, so the picture reads right at any turn.
DrawFn swingGuide(bool clockwise) {
  return [clockwise](C cr, double w, double h) {
    // The mirror below, the dashes, the caps and the widths all belong to the context; this save
    // and the restore at the end keep them from reaching whatever is drawn next.
    cairo_save(cr);
    if (!clockwise) {  // the mirror image: her spot on the right, travel anticlockwise
      // Moving by w and then scaling x by -1 sends x to w - x, so the picture flips within its own
      // bounds. The flip turns a growing angle into an anticlockwise one on screen, and everything
      // below can be written for the clockwise case alone.
      cairo_translate(cr, w, 0);
      cairo_scale(cr, -1, 1);
    }
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
    circlePath(cr, cx, cy, r);
    setColor(cr, hex(0xFFFFFF, 0.8));
    cairo_set_line_width(cr, w * 0.016);
    // At 160 x 160 the ring has a radius of 64, with dashes of 8 and gaps of 6.4. The pattern is
    // cleared after the stroke, so the bright arc and the chevrons come out solid.
    const double dash[] = {w * 0.05, w * 0.04};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // In picture coordinates (y down) a clockwise turn on screen is a growing angle; her spot is at 180 degrees.
    const double from = kPi, to = kPi * 1.42;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, w * 0.05);
    setColor(cr, hex(0xFFFFFF, 0.95));
    // The arc covers 0.42 pi, from 180 to 255.6 degrees, so it climbs from her spot on the left to
    // just short of the top.
    cairo_arc(cr, cx, cy, r, from, to);
    cairo_stroke(cr);
    // The arrowhead at the arc's end, along the tangent.
    const double tx = cx + r * std::cos(to), ty = cy + r * std::sin(to);
    // Differentiating (cos, sin) by the angle gives (-sin, cos), a unit vector along the travel.
    // The unit vector (nx, ny) is at right angles to it, so the head can be built from steps along
    // and across the path.
    const double dx = -std::sin(to), dy = std::cos(to);  // direction of a growing angle
    const double nx = std::cos(to), ny = std::sin(to);   // outward
    const double a = w * 0.1;
    // The tip lies a full a ahead of the arc's end, and the two base corners 0.3 a behind it and
    // 0.7 a to either side. At 160 wide a is 16, so the head is 20.8 long and 22.4 wide and covers
    // the arc's round end.
    cairo_move_to(cr, tx + dx * a, ty + dy * a);
    cairo_line_to(cr, tx - dx * a * 0.3 + nx * a * 0.7, ty - dy * a * 0.3 + ny * a * 0.7);
    cairo_line_to(cr, tx - dx * a * 0.3 - nx * a * 0.7, ty - dy * a * 0.3 - ny * a * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Chevrons round the rest of the ring.
    cairo_set_line_width(cr, w * 0.022);
    for (int i = 1; i <= 5; ++i) {
      // The rest of the ring, 284.4 degrees, is cut into six steps of 47.4. Steps 0 and 6 would be
      // the arc's end and her own spot, so only 1 to 5 get a chevron, at 303 degrees up to 492.6,
      // which is 132.6. The sixth step leaves her spot free.
      const double t = to + (2 * kPi - (to - from)) * i / 6.0;
      const double px = cx + r * std::cos(t), py = cy + r * std::sin(t);
      const double ux = -std::sin(t), uy = std::cos(t), ox = std::cos(t), oy = std::sin(t);
      const double c = w * 0.035;
      // Both tails lie behind the ring point by c and the tip ahead of it by 0.4 c, so each
      // chevron points along the travel. The tangent is worked out anew at each angle, which keeps
      // them turned with the ring.
      cairo_move_to(cr, px - ux * c + ox * c, py - uy * c + oy * c);
      cairo_line_to(cr, px + ux * c * 0.4, py + uy * c * 0.4);
      cairo_line_to(cr, px - ux * c - ox * c, py - uy * c - oy * c);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  };
}

// The values follow the field order top, bottom, rim, ink. Each set is used for a title button and
// for the header of the matching menu, so a change here recolours both.
const Palette kPink{0xFF9AD0, 0xD0437E, 0xFFB3D9, 0x6A0F3C};
const Palette kBlue{0x8FE0FF, 0x3A7BD0, 0x9AD8FF, 0x123A70};
const Palette kGold{0xFFE27A, 0xF08A2D, 0xFFD27A, 0x7A3410};
const Palette kGreen{0x8CF0B0, 0x2AA862, 0x9AF0C0, 0x0E5A2C};
const Palette kViolet{0xC8B0FF, 0x6A4FC8, 0xC8B0FF, 0x2C1A70};

}  // namespace

// Builds the list of name, pixel size and drawing function; nothing is drawn here. The functions
// made by titleButton, header and the like carry their own settings, while the plain ones need
// none. Paths must not repeat, as main() stops on a path listed twice, and that check runs over
// the complete catalogue.
ArtList menuArt() {
  ArtList a = {
      {"ui/title_btn_lifeup", 200, 234, titleButton("LIFE UP", iconHeartPlus, kPink), kNone,
       "sized for 2.45 x 2.86 world units"},
      {"ui/title_btn_map", 200, 234, titleButton("MAP", iconMap, kBlue)},
      {"ui/title_btn_record", 200, 234, titleButton("RECORD", iconTrophy, kGold)},
      {"ui/title_btn_hints", 200, 234, titleButton("HINTS", iconHint, kGreen)},
      {"ui/title_btn_option", 200, 234, titleButton("OPTION", iconGear, kViolet)},
      {"ui/button_tutorial", 240, 64, drawTutorialPill},
      {"ui/mark_new", 120, 70, drawNewMark},
      {"ui/mark_hard", 368, 88, drawHardMark},
      {"ui/title_star", 128, 128, drawTitleStar},
      {"ui/touch_hand", 136, 136, drawTouchHand, kNone, "fingertip near the upper left"},
      {"ui/menu_panel", 520, 700, drawMenuPanel, kNone, "centred card, sized for 11.5 x 15.5 world units"},
      {"ui/menu_header_lifeup", 420, 96, header("LIFE UP SHOP", kPink)},
      {"ui/menu_header_map", 420, 96, header("STAGE MAP", kBlue)},
      {"ui/menu_header_record", 420, 96, header("TOTAL RECORD", kGold)},
      {"ui/menu_header_hints", 420, 96, header("HINTS", kGreen)},
      {"ui/menu_header_option", 420, 96, header("OPTIONS", kViolet)},
      {"ui/menu_soon", 440, 200, drawSoon},
      {"ui/button_back", 300, 96, drawBack},
      {"ui/switch_on", 200, 90, switchLook(true)},
      {"ui/switch_off", 200, 90, switchLook(false)},
      {"ui/option_label_music", 300, 80, label("MUSIC")},
      {"ui/option_label_effects", 300, 80, label("EFFECTS")},
      {"ui/button_credits", 300, 96, drawCredits},
      {"ui/credits_card", 520, 700, drawCreditsCard},
      {"ui/hint_arrow_left", 96, 96, hintArrow(false)},
      {"ui/hint_arrow_right", 96, 96, hintArrow(true)},
      {"ui/hint_dot_on", 32, 32, hintDot(true)},
      {"ui/hint_dot_off", 32, 32, hintDot(false)},
  };
  // The file names count from 1 and the index from 0, so hint_page_1 shows kHints[0]. The limits 8
  // and 4 are written out separately from the tables; a new row in kHints or kTutorial needs its
  // limit raised as well, or it gets no picture.
  for (int i = 0; i < 8; ++i) a.push_back({"ui/hint_page_" + std::to_string(i + 1), 400, 416, hintPage(i)});
  for (int i = 0; i < 4; ++i) a.push_back({"ui/tutorial_hint_" + std::to_string(i + 1), 440, 320, tutorialHint(i)});
  a.push_back({"ui/tutorial_ribbon", 300, 72, drawTutorialRibbon});
  // The letter names the side of her spot: L is the clockwise picture with the spot on the left, R
  // the mirrored one. The flag passed to swingGuide has to agree with it.
  a.push_back({"sprite/Effect_Gide_L", 160, 160, swingGuide(true), kNone, "clockwise: her spot at the left point"});
  a.push_back({"sprite/Effect_Gide_R", 160, 160, swingGuide(false), kNone, "anticlockwise: her spot at the right"});
  a.push_back({"ui/tutorial_banner", 520, 112, drawTutorialBanner});
  return a;
}

}  // namespace art
