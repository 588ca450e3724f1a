// Digits, words, HUD icons, buttons and panels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "assets/art/src/catalog.h"
#include "assets/art/src/motifs.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

// drawCaption and drawCountdown repeat this colour as the literal 0x2A1646, because wordStyle
// takes a packed integer and this constant is already an Rgba. A change of the interface ink has
// to be made in those two places as well.
const Rgba kInk = hex(0x2A1646);  // outline colour shared by the interface

// ---- digits ----------------------------------------------------------------------

// White with a faint cool shade at the bottom, so a tint still looks rounded.
TextStyle digitStyle() {
  // drawLifeStar starts from this style too and only widens the outline, so a change here reaches
  // the numbers on the life stars as well as the digit cells.
  TextStyle s;
  s.top = hex(0xFFFFFF);
  s.bottom = hex(0xDCD8EE);
  s.outline = kInk;
  s.outlineWidth = 0.16;
  s.shadowOffset = 0.07;
  s.shadow = hex(0x120822, 0.6);
  s.shine = 0;
  return s;
}

// One font size for every digit cell so a row of digits lines up.
double digitPx(double w, double h) {
  // The measured sizes act as extents per unit of font size, so available space divided by extent
  // gives the largest size that fits. If the widest digit measured 0.8 and the tallest 1.2, a 48 x
  // 64 cell would allow 46 / 0.8 = 57.5 and 62 / 1.2 = 51.7, and 51.7 would win. The minimum over
  // ten digits lets the most demanding one decide for the whole set.
  const TextStyle s = digitStyle();
  // A seed larger than any real candidate, so the first digit measured replaces it.
  double px = 1e9;
  for (char c = '0'; c <= '9'; ++c) {
    const TextSize t = measureText(std::string(1, c), s);
    px = std::min({px, (w - 2) / t.w, (h - 2) / t.h});
  }
  return px;
}

// The size depends on the cell and not on the glyph, so cells of equal dimensions get equal type.
// The plus and x cells also take the size worked out from the ten digits, which is why they match
// in a row.
void drawDigitCell(cairo_t* cr, double w, double h, const std::string& glyph) {
  drawText(cr, glyph, w / 2, h / 2, digitPx(w, h), digitStyle());
}

// ---- words ---------------------------------------------------------------------

void drawWord(cairo_t* cr, double w, double h, const std::string& text, const TextStyle& s) {
  // Keeps a one pixel margin on each side of the canvas.
  fitText(cr, text, 1, 1, w - 2, h - 2, s);
}

// ---- icons -----------------------------------------------------------------------

void drawLifeIcon(cairo_t* cr, double w, double h) {
  const double lw = w * 0.07;
  // The heart is inset by half the outline plus one pixel, since a stroke extends to both sides of
  // its path. At 64 px the outline is 4.48 wide, the path runs from x = 3.24 to 60.76, and the ink
  // stops 1 px short of either edge.
  heartPath(cr, lw / 2 + 1, lw / 2 + h * 0.04, w - lw - 2, h - lw - h * 0.06);
  fillPatternOutline(cr, vGradient(0, h, hex(0xFF8AB5), hex(0xF0306E)), kInk, lw);
  gloss(cr, w * 0.3, h * 0.3, w * 0.12, w * 0.07, 0.9, -0.7);
  gloss(cr, w * 0.72, h * 0.28, w * 0.04, w * 0.04, 0.7);
}

void drawCoinIcon(cairo_t* cr, double w, double h) { drawCoinFace(cr, w / 2, h / 2, std::min(w, h) / 2); }

void drawStarIcon(cairo_t* cr, double w, double h) {
  StarLook look;
  look.face = false;
  look.outline = kInk;
  drawCuteStar(cr, w / 2, h / 2, std::min(w, h) / 2, look);
}

// Life counter: a pink star with the number of lives left on it; a dull grey one at none.
void drawLifeStar(cairo_t* cr, double w, double h, int lives) {
  StarLook look;
  look.face = false;
  look.outline = kInk;
  if (lives == 0) {
    look.light = hex(0xC9C4D9);
    look.mid = hex(0x8E88A6);
    look.deep = hex(0x6A6485);
  } else {
    look.light = hex(0xFFC2DC);
    look.mid = hex(0xFF6FA8);
    look.deep = hex(0xE0306E);
  }
  const double r = std::min(w, h) / 2;
  // The star sits slightly below centre and is slightly smaller than the half canvas. On a 96 px
  // icon r is 48, the centre drops by 1.92 and the radius becomes 47.04.
  drawCuteStar(cr, w / 2, h / 2 + r * 0.04, r * 0.98, look);
  TextStyle s = digitStyle();
  s.outlineWidth = 0.2;
  const std::string t = std::to_string(lives);
  // Two characters need smaller type to stay within the star's body. With r = 48, "9" is drawn at
  // 37.44 and "10" at 29.76.
  const double px = r * (t.size() > 1 ? 0.62 : 0.78);
  drawText(cr, t, w / 2, h / 2 + r * 0.1, px, s);
}

// Plain caption text for panels: white with a soft ink outline.
void drawCaption(cairo_t* cr, double w, double h, const std::string& text, std::uint32_t top, std::uint32_t bottom) {
  TextStyle s = wordStyle(top, bottom, 0x2A1646);
  s.shine = 0.15;
  s.outlineWidth = 0.12;
  fitText(cr, text, 2, 2, w - 4, h - 4, s);
}

// ---- buttons and panels ---------------------------------------------------------

// Chunky toy button: a darker base peeking out below a glossy face.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& face, const Rgba& baseColor,
                double depth) {
  // Base and face have the same height, h - depth, and the base is shifted down by depth, so only
  // a strip of it shows. The resume button (h = 88, depth = 8.8) has its face at 0 to 79.2 and its
  // base at 8.8 to 88. Insetting by lw / 2 keeps the outlines inside the given rectangle. The base
  // must be drawn first or it would cover the face.
  const double lw = 3;
  roundedRectPath(cr, x + lw / 2, y + depth + lw / 2, w - lw, h - depth - lw, r);
  fillOutline(cr, baseColor, kInk, lw);
  roundedRectPath(cr, x + lw / 2, y + lw / 2, w - lw, h - depth - lw, r);
  // No destroy follows for this gradient: throughout these drawings a pattern passed to
  // fillPatternOutline is not touched again by the caller. The gloss gradient below goes through
  // cairo_set_source, which takes its own reference, so the one created here has to be released by
  // hand.
  cairo_pattern_t* g = vGradient(y, y + h - depth, lighten(face, 0.35), face);
  fillPatternOutline(cr, g, kInk, lw);
  // Gloss band over the upper half.
  cairo_save(cr);
  roundedRectPath(cr, x + lw * 2.2, y + lw * 2, w - lw * 4.4, (h - depth) * 0.42, r * 0.8);
  // The fade ends at half the face height, close to where the band itself ends, so its lower edge
  // is almost invisible. For a face of 79.2 the band stops near 39.3 and the gradient at 39.6,
  // leaving an alpha of about 0.08.
  cairo_pattern_t* sh = vGradient(y, y + (h - depth) * 0.5, {1, 1, 1, 0.6}, {1, 1, 1, 0.08});
  cairo_set_source(cr, sh);
  cairo_fill(cr);
  cairo_pattern_destroy(sh);
  cairo_restore(cr);
}

void drawPauseButton(cairo_t* cr, double w, double h) {
  // Half of this offset moves the dark base circle down and the other half moves the face up, so
  // the pair stays centred on the canvas. At 96 px the two centres are 5.76 apart.
  const double depth = h * 0.06;
  const double r = w / 2 - 1.5;
  circlePath(cr, w / 2, h / 2 + depth / 2, r - 0.5);
  cairo_translate(cr, 0, 0);
  fillOutline(cr, hex(0x6A3FB8), kInk, 3);
  circlePath(cr, w / 2, h / 2 - depth / 2, r - 0.5);
  cairo_pattern_t* g = vGradient(0, h, hex(0xC5A8FF), hex(0x8B5CF0));
  fillPatternOutline(cr, g, kInk, 3);
  gloss(cr, w * 0.36, h * 0.26, w * 0.2, h * 0.1, 0.7, -0.4);
  // Pause bars.
  for (int side = -1; side <= 1; side += 2) {
    // The bars are centred on the raised face and not on the canvas, hence the depth / 2. At 96 px
    // each is 13.44 wide with its centre 11.52 from the middle, which leaves a gap of 9.6 before
    // outlining.
    roundedRectPath(cr, w / 2 + side * w * 0.12 - w * 0.07, h * 0.3 - depth / 2, w * 0.14, h * 0.4, w * 0.05);
    fillOutline(cr, hex(0xFFFFFF), kInk, 3);
  }
}

void decoStar(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
  starPath(cr, cx, cy, r, r * 0.5, 5, 0, 0.45);
  // The outline scales with the star but never drops below 1.5, a floor that applies to radii
  // under about 8.3. The panel's stars of radius 13 get 2.34.
  fillOutline(cr, c, kInk, std::max(1.5, r * 0.18));
}

void drawPausePanel(cairo_t* cr, double w, double h) {
  const double lw = 4, r = 30;
  const double headH = 70;
  // The body starts at 31.5, partway down the caption plate, which spans 2 to 72. The plate is
  // drawn later and so covers the body's top edge and appears to be fixed onto it.
  const double top = headH * 0.45;
  // Body.
  roundedRectPath(cr, lw / 2, top + lw / 2, w - lw, h - top - lw, r);
  cairo_pattern_t* g = vGradient(top, h, hex(0x4B2C8F, 0.96), hex(0x2A1A5E, 0.96));
  fillPatternOutline(cr, g, kInk, lw);
  roundedRectPath(cr, 10, top + 10, w - 20, h - top - 20, r - 8);
  setColor(cr, hex(0xB9A2FF, 0.7));
  cairo_set_line_width(cr, 2.5);
  // Round caps lengthen each dash by half the line width at both ends. Dashes of 2 with gaps of 7
  // at width 2.5 therefore show as beads 4.5 long with 4.5 between them.
  const double dash[] = {2, 7};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The dash pattern is part of the cairo state and outlives the stroke. Without this reset,
  // outlines stroked later on this context would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Faint stars on the body.
  Rng rng(5);
  // Each star takes five values from the one generator, so adding or removing a draw shifts the
  // stars after it. The y range starts at 80.5, below the end of the caption plate.
  for (int i = 0; i < 18; ++i) {
    const double x = rng.range(24, w - 24), y = rng.range(top + headH * 0.7, h - 24);
    twinklePath(cr, x, y, rng.range(2, 5), rng.range(2, 5), 0.25);
    setColor(cr, hex(0xFFFFFF, rng.range(0.15, 0.4)));
    cairo_fill(cr);
  }
  // Caption plate.
  const double pw = w * 0.62, px = (w - pw) / 2;
  buttonBody(cr, px, 2, pw, headH, headH * 0.4, hex(0xFF7AAE), hex(0xC2407A), 7);
  TextStyle s = wordStyle(0xFFFFFF, 0xFFE3F0, 0x5A1640);
  s.shadowOffset = 0.05;
  // The text box spans y = 10 to 58, inside the plate's face, which ends at 65 once the depth of 7
  // is taken off.
  fitText(cr, "PAUSE", px + 24, 10, pw - 48, headH - 22, s);
  decoStar(cr, px - 4, headH * 0.55, 13, hex(0xFFE066));
  decoStar(cr, px + pw + 4, headH * 0.55, 13, hex(0xFFE066));
}

void drawResumeButton(cairo_t* cr, double w, double h) {
  buttonBody(cr, 0, 0, w, h, h * 0.42, hex(0x4FD88F), hex(0x23985A), h * 0.1);
  // This is the height of the face without the base strip, so 0.9 must change together with the h
  // * 0.1 depth passed above. Icon and label are both placed against it, which centres them on the
  // face.
  const double faceH = h * 0.9;
  // Play triangle on the left.
  const double tx = h * 0.42, ty = faceH / 2, ts = faceH * 0.22;
  std::vector<std::pair<double, double>> tri = {{tx - ts * 0.7, ty - ts}, {tx + ts, ty}, {tx - ts * 0.7, ty + ts}};
  roundedPolygonPath(cr, tri, 0.2);
  fillOutline(cr, hex(0xFFFFFF), kInk, 3);
  TextStyle s = wordStyle(0xFFFFFF, 0xE6FFF0, 0x0E4A2C);
  s.shadowOffset = 0.05;
  // The label starts at h * 0.72, clear of the triangle's tip. At 240 x 88 the tip is at x = 54.4,
  // and the text box runs from 63.4 to 213.6.
  fitText(cr, "RESUME", h * 0.72, faceH * 0.2, w - h * 0.72 - h * 0.3, faceH * 0.6, s);
}

void drawCountdown(cairo_t* cr, double w, double h, int n) {
  // Both tables are indexed directly by n, with entry 0 as filler so that no offset is needed. n
  // must be 1 to 3 to get a real colour pair; the count runs from pink at 3 through orange to
  // green at 1.
  const std::uint32_t tops[] = {0, 0xB8FFE0, 0xFFF3A0, 0xFFC2DA};
  const std::uint32_t bottoms[] = {0, 0x2FD08A, 0xFFA12E, 0xFF4F8F};
  radialGlow(cr, w / 2, h / 2, 0, std::min(w, h) / 2, hex(bottoms[n], 0.45));
  TextStyle s = wordStyle(tops[n], bottoms[n], 0x2A1646);
  s.outlineWidth = 0.13;
  fitText(cr, std::to_string(n), 2, 2, w - 4, h - 4, s);
}

// Ribbon banner with folded tails.
void drawLastOne(cairo_t* cr, double w, double h) {
  const double lw = 3.5;
  // The band is lifted by 4% of the height to leave room for the tails, which hang h * 0.16 lower.
  // At h = 112 the band covers 15.7 to 87.4 and the tails 33.6 to 105.3.
  const double bandH = h * 0.64, bandY = (h - bandH) / 2 - h * 0.04;
  const double tail = w * 0.12;
  // Tails behind the band.
  for (int side = -1; side <= 1; side += 2) {
    const double x0 = side < 0 ? lw : w - lw;
    // The inner end of each tail reaches 14 px under the band, so no gap can open at the join.
    const double xin = side < 0 ? tail + 14 : w - tail - 14;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, bandY + h * 0.16);
    cairo_line_to(cr, xin, bandY + h * 0.16);
    cairo_line_to(cr, xin, bandY + bandH + h * 0.16);
    cairo_line_to(cr, x0, bandY + bandH + h * 0.16);
    // This fifth point cuts the swallowtail notch. Subtracting side moves it inwards at both ends:
    // at w = 384 it lies at x = 24.2 on the left and 359.8 on the right.
    cairo_line_to(cr, x0 - side * tail * 0.45, bandY + h * 0.16 + bandH / 2);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xC8284F), kInk, lw);
  }
  roundedRectPath(cr, tail, bandY, w - 2 * tail, bandH, 10);
  fillPatternOutline(cr, vGradient(bandY, bandY + bandH, hex(0xFF7A8F), hex(0xE8365A)), kInk, lw);
  // Stitching.
  roundedRectPath(cr, tail + 7, bandY + 6, w - 2 * tail - 14, bandH - 12, 6);
  setColor(cr, hex(0xFFD3DC, 0.8));
  cairo_set_line_width(cr, 2);
  const double dash[] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  TextStyle s = wordStyle(0xFFFFFF, 0xFFE9A8, 0x5A0F26);
  s.shadowOffset = 0.05;
  fitText(cr, "LAST ONE!", tail + 18, bandY + 8, w - 2 * tail - 36, bandH - 16, s);
  // A little heart on the top edge.
  heartPath(cr, w / 2 - 13, 1.5, 26, 22);
  // The heart comes last because it straddles the band's top edge and has to cover the outline
  // there.
  fillOutline(cr, hex(0xFF9EC4), kInk, 2.5);
}

// Milestone banner: a glossy plate with a star at each end and the reward's name.
void drawBonusBanner(cairo_t* cr, double w, double h, const std::string& text, std::uint32_t face, std::uint32_t base,
                     std::uint32_t ink) {
  // The nominal star size sets the whole layout. At 384 x 96 it is 40.3: the plate starts at x =
  // 32.3, the left star of radius 30.2 reaches 64.5, and the text begins at 70.6. The stars are
  // drawn after the plate so that they overlap its ends.
  const double star = h * 0.42;
  buttonBody(cr, star * 0.8, h * 0.12, w - star * 1.6, h * 0.76, h * 0.3, hex(face), hex(base), h * 0.08);
  TextStyle s = wordStyle(0xFFFFFF, 0xFFF1B8, ink);
  s.shadowOffset = 0.05;
  fitText(cr, text, star * 1.75, h * 0.22, w - star * 3.5, h * 0.46, s);
  decoStar(cr, star * 0.85, h * 0.5, star * 0.75, hex(0xFFE066));
  decoStar(cr, w - star * 0.85, h * 0.5, star * 0.75, hex(0xFFE066));
}

void drawStartBar(cairo_t* cr, double w, double h) {
  roundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  cairo_pattern_t* g = vGradient(0, h, hex(0x3B2378, 0.85), hex(0x1E1248, 0.85));
  cairo_set_source(cr, g);
  // The preserving fill keeps the path for the rim stroke below; a plain cairo_fill would clear it
  // and the stroke would have nothing to draw.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, hex(0xFFD6F0, 0.95));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The inner rim moves in by 6 and its radius shrinks by the same amount, from 38 to 32 at h =
  // 80, so the two pill outlines stay parallel around the ends.
  roundedRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
  setColor(cr, hex(0xB9A2FF, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  TextStyle s = wordStyle(0xFFFFFF, 0xFFE0F2, 0xC2407A);
  s.outlineWidth = 0.12;
  s.shadowOffset = 0.05;
  // A margin of h * 0.75 on each side is reserved for the twinkles, whose centres lie h * 0.45
  // from the ends.
  fitText(cr, "TOUCH TO START", h * 0.75, h * 0.2, w - h * 1.5, h * 0.6, s);
  for (int side = -1; side <= 1; side += 2) {
    const double cx = side < 0 ? h * 0.45 : w - h * 0.45;
    twinklePath(cr, cx, h / 2, h * 0.2, h * 0.22, 0.22);
    setColor(cr, hex(0xFFE47A));
    cairo_fill(cr);
  }
}

void drawArrowUp(cairo_t* cr, double w, double h) {
  const double textH = h * 0.28;
  // The canvas is split into arrow and caption. At h = 160 the caption takes 44.8, the arrow's
  // path ends at 109.2, and the text box starts at 113.2.
  const double ah = h - textH - 4;
  const double lw = 4;
  // The points run clockwise from the tip. The head ends at half the arrow's height, and the shaft
  // takes the middle 40% of the width.
  std::vector<std::pair<double, double>> arrow = {
      {w / 2, lw},         {w - lw, ah * 0.5}, {w * 0.7, ah * 0.5}, {w * 0.7, ah - lw / 2}, {w * 0.3, ah - lw / 2},
      {w * 0.3, ah * 0.5}, {lw, ah * 0.5}};
  roundedPolygonPath(cr, arrow, 0.12);
  fillPatternOutline(cr, vGradient(0, ah, hex(0xFFE27A), hex(0xFF7A3D)), kInk, lw);
  gloss(cr, w * 0.42, ah * 0.3, w * 0.12, ah * 0.06, 0.7, -0.6);
  TextStyle s = wordStyle(0xFFFFFF, 0xFFD6A8, 0x7A2410);
  s.shadowOffset = 0.05;
  fitText(cr, "GO UP!", 1, h - textH - 2, w - 2, textH + 1, s);
}

void drawHudBar(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = vGradient(0, h, hex(0x1B1040, 0.78), hex(0x2A1A5E, 0.5));
  const double r = 26;
  // Square top (it sits against the screen edge), rounded lower corners.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, h - r);
  // Cairo's y axis points down, so angles from 0 to pi / 2 sweep from the right side to the
  // bottom. The next arc continues from the bottom to the left side.
  cairo_arc(cr, w - r, h - r, r, 0, kPi / 2);
  cairo_line_to(cr, r, h);
  cairo_arc(cr, r, h - r, r, kPi / 2, kPi);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Glowing lower rim.
  cairo_new_sub_path(cr);
  // This path is left open so that no line crosses the top edge. It reuses the corner centres with
  // a radius 1.5 smaller, which keeps the 2.5 wide stroke just inside the fill.
  cairo_move_to(cr, w - 1.5, 0);
  cairo_line_to(cr, w - 1.5, h - r);
  cairo_arc(cr, w - r, h - r, r - 1.5, 0, kPi / 2);
  cairo_line_to(cr, r, h - 1.5);
  cairo_arc(cr, r, h - r, r - 1.5, kPi / 2, kPi);
  cairo_line_to(cr, 1.5, 0);
  setColor(cr, hex(0xD9C8FF, 0.7));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  Rng rng(9);
  for (int i = 0; i < 14; ++i) {
    const double x = rng.range(10, w - 10), y = rng.range(8, h - 14);
    circlePath(cr, x, y, rng.range(0.8, 1.8));
    setColor(cr, hex(0xFFFFFF, rng.range(0.2, 0.5)));
    cairo_fill(cr);
  }
}

}  // namespace

// Building the list draws nothing: each entry pairs an output name and a pixel size with a
// callback that takes the canvas dimensions as arguments. Fixed drawings are listed directly,
// while parameterised ones are wrapped in lambdas that supply the text, number or colours. The
// entries in rest come last in the returned order, although they are written in the middle.
ArtList uiArt() {
  using C = cairo_t*;
  ArtList list;
  // The lambda captures d by value because it is called after the loop variable has gone; a
  // reference would dangle. The life icons further down capture n the same way.
  for (int d = 0; d <= 9; ++d) {
    list.push_back({"font/digit_" + std::to_string(d), 48, 64,
                    [d](C cr, double w, double h) { drawDigitCell(cr, w, h, std::to_string(d)); }, kNone,
                    "white fill for tinting; one font size for all digits"});
  }
  list.push_back({"font/digit_plus", 48, 64, [](C cr, double w, double h) { drawDigitCell(cr, w, h, "+"); }});
  list.push_back({"font/digit_x", 48, 64, [](C cr, double w, double h) { drawDigitCell(cr, w, h, "x"); }});

  const ArtList rest = {
      {"font/combo_word", 256, 80,
       [](C cr, double w, double h) { drawWord(cr, w, h, "COMBO!", wordStyle(0xFFF27A, 0xFF8A3D, 0x6E1A52)); }},
      {"font/score_word", 192, 64,
       [](C cr, double w, double h) { drawWord(cr, w, h, "SCORE", wordStyle(0xFFFFFF, 0xA8E4FF, 0x1E2A6E)); }},
      {"font/best_word", 160, 64,
       [](C cr, double w, double h) { drawWord(cr, w, h, "BEST", wordStyle(0xFFF6B0, 0xFFB52E, 0x6A3A08)); }},
      {"font/new_record", 384, 80,
       [](C cr, double w, double h) { drawWord(cr, w, h, "NEW RECORD!", wordStyle(0xFFF27A, 0xFF5FA2, 0x4E1466)); }},
      {"ui/icon_life", 64, 64, drawLifeIcon},
      {"ui/icon_coin", 64, 64, drawCoinIcon},
      {"ui/icon_star", 64, 64, drawStarIcon},
      {"ui/button_pause", 96, 96, drawPauseButton},
      {"ui/panel_pause", 400, 300, drawPausePanel, kNone, "caption plate on top; body below y=80 left free"},
      {"ui/button_resume", 240, 88, drawResumeButton},
      {"ui/countdown_1", 128, 160, [](C cr, double w, double h) { drawCountdown(cr, w, h, 1); }},
      {"ui/countdown_2", 128, 160, [](C cr, double w, double h) { drawCountdown(cr, w, h, 2); }},
      {"ui/countdown_3", 128, 160, [](C cr, double w, double h) { drawCountdown(cr, w, h, 3); }},
      {"ui/last_one", 384, 112, drawLastOne},
      {"ui/start_bar", 480, 80, drawStartBar},
      {"ui/arrow_up", 128, 160, drawArrowUp},
      {"ui/hud_bar", 540, 80, drawHudBar, kNone, "translucent; square top edge, rounded lower corners"},
  };
  list.push_back({"ui/bonus_life", 384, 96, [](C cr, double w, double h) {
                    drawBonusBanner(cr, w, h, "EXTRA LIFE!", 0xFF7AAE, 0xC2407A, 0x5A1640);
                  }});
  list.push_back({"ui/bonus_star", 384, 96, [](C cr, double w, double h) {
                    drawBonusBanner(cr, w, h, "STAR PIECE!", 0x8F7CFF, 0x5A44C9, 0x2A1660);
                  }});
  list.push_back({"ui/bonus_coin", 384, 96, [](C cr, double w, double h) {
                    drawBonusBanner(cr, w, h, "BONUS COINS!", 0xFFC23D, 0xD9861A, 0x6A3A08);
                  }});
  // Zero lives has its own grey icon, so the range 0 to 10 gives eleven images. The number is
  // padded to two digits, as in ui/life_07 and ui/life_10, and code that looks them up must build
  // the name in the same way.
  for (int n = 0; n <= 10; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "ui/life_%02d", n);
    list.push_back({path, 96, 96, [n](C cr, double w, double h) { drawLifeStar(cr, w, h, n); }, kNone,
                    "life counter icon showing the number of lives"});
  }
  // The pause captions are separate images, as wide as the 400 px pause panel, whose own drawing
  // contains only the word on its plate.
  list.push_back({"ui/pause_text", 400, 64,
                  [](C cr, double w, double h) { drawCaption(cr, w, h, "Take a short break!", 0xFFFFFF, 0xE6DDFF); }});
  list.push_back({"ui/pause_hint", 400, 40, [](C cr, double w, double h) {
                    drawCaption(cr, w, h, "Play resumes after a 3-2-1 count-down", 0xFFE9A8, 0xFFC864);
                  }});
  for (const auto& e : rest) list.push_back(e);
  return list;
}

}  // namespace art
