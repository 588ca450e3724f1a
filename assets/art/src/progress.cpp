// The progression screens: the stage map (its card with the winding path, 18 map planets, the locked look, warp
// marks, the opening burst, the mode buttons), the life-up shop (stars, buttons, captions, the auto-buy switch)
// and the total clear (the five levels of the growing planet, its captions and the talk bubbles).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catalog.h"
#include "motifs.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

// ---- shared pieces -----------------------------------------------------------------------------------------

// A tall card with a ribbon header; `headerFrac` is the ribbon's height in card heights.
void drawHeaderCard(C cr, double w, double h, const std::string& title, std::uint32_t top, std::uint32_t bottom,
                    std::uint32_t rim, std::uint32_t ribbonTop, std::uint32_t ribbonBottom, std::uint32_t ribbonInk,
                    double headerFrac) {
  // The inner hairline reuses this radius at 0.8, because it runs 26 px inside the card edge and
  // an equal radius would look too round there. At w = 520 the corners are 36.4 px and 29.1 px.
  const double r = w * 0.07;
  drawGlowCard(cr, w, h, r, top, bottom, rim);
  roundedRectPath(cr, 26, 26, w - 52, h - 52, r * 0.8);
  setColor(cr, hex(rim, 0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // The ribbon starts at a fixed 30 px but its height follows the card, so a shorter card needs a
  // larger fraction for a similar ribbon: 924 * 0.06 gives 55 px and 740 * 0.085 gives 63 px.
  const double hh = h * headerFrac, hy = 30;
  roundedRectPath(cr, w * 0.16, hy, w * 0.68, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(ribbonTop), hex(ribbonBottom)), hex(ribbonInk), 4);
  gloss(cr, w * 0.34, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  // The text box runs from 0.21 w to 0.79 w, inside the ribbon's 0.16 w to 0.84 w, which leaves
  // 0.05 w at each round end.
  fitText(cr, title, w * 0.21, hy + hh * 0.14, w * 0.58, hh * 0.72, capText(0xFFFFFF, 0xFFF0FA, ribbonInk));
  for (auto [x, y] : {std::pair{0.1, 0.03}, std::pair{0.9, 0.03}, std::pair{0.08, 0.98}, std::pair{0.92, 0.98}}) {
    twinklePath(cr, w * x, h * y, w * 0.025, w * 0.028, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

// A pill button with a caption; `grey` draws the unusable look.
// `group`, when given, holds the captions of the buttons that stand with this one: all drawn at one size.
void drawPill(C cr, double w, double h, const std::string& caption, std::uint32_t top, std::uint32_t bottom,
              std::uint32_t ink, double captionX0 = -1, std::span<const std::string> group = {}) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(top), hex(bottom)), hex(ink), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  // A negative captionX0 means no icon, and the caption box then has the same 0.45 h margin on
  // both sides. With an icon the caller passes the left edge: for 420 x 102 and 1.05 h the box
  // starts at 107 px and is 267 px wide.
  const double x0 = captionX0 < 0 ? h * 0.45 : captionX0;
  const TextStyle style = capText(0xFFFFFF, 0xF4F4F4, ink);
  // Without a group the caption is fitted by itself. The shop buttons pass kShopCaptions, so
  // changing one of those texts can change the size of both captions.
  if (group.empty()) fitText(cr, caption, x0, h * 0.2, w - x0 - h * 0.45, h * 0.6, style);
  else fitTextAmong(cr, caption, group, x0, h * 0.2, w - x0 - h * 0.45, h * 0.6, style);
}

// A caption on a soft dark plate, for lines of text on the cards.
void drawCaption(C cr, double w, double h, const std::string& text, std::uint32_t top, std::uint32_t bottom,
                 std::uint32_t ink, bool plate) {
  if (plate) {
    roundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    setColor(cr, hex(0x0E0828, 0.55));
    cairo_fill(cr);
  }
  // The text box does not depend on the plate, so switching the plate on or off leaves the caption
  // where it was.
  fitText(cr, text, h * 0.3, h * 0.14, w - h * 0.6, h * 0.72, capText(top, bottom, ink));
}

DrawFn caption(std::string text, std::uint32_t top, std::uint32_t bottom, std::uint32_t ink, bool plate = false) {
  // Captured by value, because the returned function is kept in the art list and runs after this
  // call has ended. A captured reference to the text would dangle.
  return [=](C cr, double w, double h) { drawCaption(cr, w, h, text, top, bottom, ink, plate); };
}

// A round toy planet: shaded sphere, two soft bands, a few spots, an optional ring and a happy face.
struct MapPlanet {
  // The tables below fill this struct by position, so a new or moved field shifts the colours of
  // each row. The order is sphere, bands, spots, outline.
  std::uint32_t base, band, spot, ink;
  bool ring = false;
  // Read only when ring is set, which is why ringless rows can pass 0 here.
  std::uint32_t ringColor = 0xFFE08A;
  bool face = true;
};

// Works from back to front: far half of the ring, sphere, surface marks and shade clipped to the
// disc, outline, gloss, face, near half of the ring. A ring reaches up to 1.55 r from the centre,
// so a caller has to pick r with that in mind and not just the sphere.
void drawToyPlanet(C cr, double cx, double cy, double r, const MapPlanet& p, std::uint64_t seed) {
  const Rgba base = hex(p.base);
  // Draws one half of the ring. It is called twice, before the sphere with back = true and after
  // everything else with back = false, and that order is what makes the ring seem to pass around
  // the planet.
  auto ring = [&](bool back) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    // The clip is set after the rotation, so the cut between the halves follows the tilted long
    // axis of the ring. The far half is the part above that axis, from -2 r to 0, and the near
    // half the part below it.
    cairo_rectangle(cr, -r * 2, back ? -r * 2 : 0, r * 4, r * 2);
    cairo_clip(cr);
    ellipsePath(cr, 0, 0, r * 1.55, r * 0.42);
    ellipsePath(cr, 0, 0, r * 1.18, r * 0.28);
    // Even-odd filling leaves the inner ellipse open. The path is kept after the fill so that the
    // stroke can outline both edges.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, alpha(hex(p.ringColor), back ? 0.75 : 0.95));
    cairo_fill_preserve(cr);
    setColor(cr, hex(p.ink, 0.8));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // Also drops the clip, the tilt and the even-odd rule. Later shapes made of overlapping
    // circles, such as the clouds in totalPlanet, need the default fill rule or their overlaps
    // would become holes.
    cairo_restore(cr);
  };
  if (p.ring) ring(true);
  circlePath(cr, cx, cy, r);
  cairo_set_source(cr, sphereGradient(cx, cy, r, base));
  cairo_fill(cr);
  // The bands, spots and shade may run past the sphere, and this clip trims them to the disc until
  // the matching restore.
  cairo_save(cr);
  circlePath(cr, cx, cy, r);
  cairo_clip(cr);
  // The seed fixes the look of a planet. All bands and spots draw from this one sequence, so an
  // extra or removed rng call changes each mark that comes after it.
  Rng rng(seed);
  for (int b = 0; b < 2; ++b) {
    // The first band sits above the centre and the second below it. With r = 100 their centres
    // fall 22 to 34 px above and 28 to 40 px below.
    const double y = cy + r * (b == 0 ? -0.28 : 0.34) + rng.range(-0.06, 0.06) * r;
    // Half the width is 1.2 r, more than the sphere's, so the clip cuts off the pointed ends and
    // the band crosses the whole disc.
    ellipsePath(cr, cx, y, r * 1.2, r * rng.range(0.1, 0.16));
    setColor(cr, hex(p.band, 0.55));
    cairo_fill(cr);
  }
  for (int s = 0; s < 4; ++s) {
    // The farthest spot centre is 0.7 r out and the largest spot 0.14 r in radius, so a spot ends
    // at 0.84 r at most and stays clear of the outline.
    const double a = rng.range(0, 2 * kPi), d = rng.range(0.25, 0.7) * r;
    circlePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rng.range(0.07, 0.14));
    setColor(cr, hex(p.spot, 0.7));
    cairo_fill(cr);
  }
  // Night side.
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.3, cx, cy, r * 1.15);
  // The inner circle is shifted up and to the left, so the gradient moves faster towards that
  // side. The upper left rim is reached at about 0.4 of the way, still almost clear, and the lower
  // right rim at about 0.9, close to the darkest stop.
  addStop(shade, 0, {0, 0, 0, 0});
  addStop(shade, 0.7, {0, 0, 0, 0.05});
  addStop(shade, 1, alpha(darken(base, 0.8), 0.55));
  cairo_set_source(cr, shade);
  // Paint covers everything inside the current clip, so here it shades just the disc. Outside the
  // save and restore pair it would darken the whole picture.
  cairo_paint(cr);
  // Cairo keeps its own reference to the current source, so this releases only the one held here.
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
  // Stroked after the clip is gone. Inside it the outer half of the line would be cut away and the
  // outline would come out half as thick.
  circlePath(cr, cx, cy, r);
  setColor(cr, hex(p.ink));
  cairo_set_line_width(cr, r * 0.07);
  cairo_stroke(cr);
  gloss(cr, cx - r * 0.38, cy - r * 0.42, r * 0.26, r * 0.14, 0.75, -0.6);
  // Drawn before the near half of the ring, so the ring passes in front of the face.
  if (p.face) drawHappyFace(cr, cx, cy + r * 0.12, r * 0.75, hex(p.ink));
  if (p.ring) ring(false);
}

// ---- stage map ---------------------------------------------------------------------------------------------

// The planet slots of the map in world units (a copy of content/prefabs/progress_layout.h).
std::pair<double, double> mapSlot(int i) {
  // Rows run in turn left to right and right to left, so that consecutive slots are always
  // neighbours. Slot 2 is (4.1, -7.2), slot 3 is directly above it at (4.1, -4.5), and slot 17
  // ends the path at (-4.1, 6.3). World y points up.
  const double xs[3] = {-4.1, 0, 4.1};
  const int row = i / 3, col = i % 3;
  return {xs[row % 2 == 0 ? col : 2 - col], -7.2 + 2.7 * row};
}

// The index is not checked and must be 0 to 17. The returned reference stays valid because the
// table is static. Rows that stop early take the struct's defaults, so each planet here has a
// face, and a row ending in true gets the default ring colour.
const MapPlanet& mapPlanet(int i) {
  static const MapPlanet kPlanets[18] = {
      {0xFF8FB1, 0xFFD0DF, 0xFF6D98, 0x8C2450},
      {0x7FE0B5, 0xB8F4DA, 0x4DB489, 0x1F6E52},
      {0xB79CFF, 0xDCD0FF, 0x8E6CF0, 0x452C8C, true},
      {0x7CC8FF, 0xDDF1FF, 0x4EA5E6, 0x1F5A92},
      {0xFFA552, 0xFFD7A0, 0xE57432, 0x8A3C14},
      {0x3FC1C9, 0x8CE3E7, 0x25A0AA, 0x135A66},
      {0xF46FD0, 0xFFB3EA, 0xD04AAF, 0x74195F, true, 0x8FF3FF},
      {0xFFE066, 0xFFF2B0, 0xF0BE38, 0x8E620A},
      {0x7B5CD6, 0xA892F0, 0x5C40B8, 0x2C1B6A},
      {0x5CE1E6, 0xC2F8FA, 0x2FB5C9, 0x145E69},
      {0xFFB39A, 0xFFDACC, 0xF08C70, 0x8C3E2A, true, 0xE2CCFF},
      {0xF2545B, 0xFFA0A4, 0xCF3843, 0x6E101B},
      {0x9BE15D, 0xD0F5A8, 0x6FC03A, 0x356814},
      {0xFFC6F0, 0xFFE6F8, 0xF59ADB, 0x8A3574},
      {0x6E8BFF, 0xB4C3FF, 0x4A66E0, 0x1F2F8A, true, 0xFFC4E6},
      {0xFFD1A1, 0xFFEBD4, 0xF2AC6A, 0x8A5426},
      {0xC36BFF, 0xE3BBFF, 0x9E3FEA, 0x4F1880},
      {0xFFDF4F, 0xFFF4B8, 0xFFB02E, 0x8A4E00, true, 0xFF8FC8},
  };
  return kPlanets[i];
}

// The normal row's card is night blue; the hard row's a deep crimson with a red ribbon.
void drawMapPanel(C cr, double w, double h, bool hard) {
  if (hard) drawHeaderCard(cr, w, h, "STAGE MAP", 0x5A1E4A, 0x240A22, 0xFF9AB0, 0xFF8A9A, 0xD0304A, 0x5E0A1C, 0.06);
  else drawHeaderCard(cr, w, h, "STAGE MAP", 0x2A2470, 0x110A34, 0x9FC4FF, 0x8FE0FF, 0x3A7BD0, 0x143C78, 0.06);
  // The winding path through the slots, drawn as a dotted trail of light.
  const double ppu = w / 13.4;  // pixels per world unit
  // Turns a slot into pixels from the centre of the card, with y flipped because cairo's y points
  // down. At 520 x 924 a world unit is 38.8 px, so slot 0 lands near (101, 741), at the lower
  // left.
  auto px = [&](int i) {
    auto [x, y] = mapSlot(i);
    return std::pair{w / 2 + x * ppu, h / 2 - y * ppu};
  };
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The first pass lays a wide dim band and the second the bright dots on top. The path is built
  // again each time because cairo_stroke clears it.
  for (int pass = 0; pass < 2; ++pass) {
    auto [x0, y0] = px(0);
    cairo_move_to(cr, x0, y0);
    for (int i = 1; i < 18; ++i) {
      auto [ax, ay] = px(i - 1);
      auto [bx, by] = px(i);
      // Comparing doubles exactly works here: slots of one row get their y from the same row
      // number through the same arithmetic, so the values are identical.
      if (ay == by) {
        cairo_line_to(cr, bx, by);
      } else {
        // Row ends turn up in a half loop outside the column.
        const double out = ax < w / 2 ? -1.0 : 1.0;
        // Both control points lie 1.6 units outside the column, and a cubic curve with such points
        // bulges by three quarters of that, 1.2 units. The loop thus reaches 5.3 units from the
        // centre, within the card's half width of 6.7.
        cairo_curve_to(cr, ax + out * ppu * 1.6, ay, bx + out * ppu * 1.6, by, bx, by);
      }
    }
    if (pass == 0) {
      setColor(cr, hard ? hex(0xE05C8A, 0.35) : hex(0x6E5CE0, 0.35));
      cairo_set_line_width(cr, ppu * 0.55);
      cairo_stroke(cr);
    } else {
      // The round caps add half the line width, 0.07 units, to both ends of a dash. A dash of 0.06
      // therefore shows as a bead 0.2 long with a gap of 0.16, so changing the line width also
      // changes the spacing.
      const double dash[] = {ppu * 0.06, ppu * 0.3};
      cairo_set_dash(cr, dash, 2, 0);
      setColor(cr, hex(0xFFF1C9, 0.85));
      cairo_set_line_width(cr, ppu * 0.14);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  // The constant seed gives the normal and the hard card the same scatter of stars. The height
  // range starts at 0.12 h, 111 px on a 924 px card, below the ribbon that ends at 85 px.
  Rng rng(77);
  for (int i = 0; i < 40; ++i) {
    circlePath(cr, rng.range(40, w - 40), rng.range(h * 0.12, h * 0.88), rng.range(1.0, 2.6));
    setColor(cr, hex(0xFFFFFF, rng.range(0.3, 0.8)));
    cairo_fill(cr);
  }
}

DrawFn mapPlanetArt(int i) {
  return [i](C cr, double w, double h) {
    // The lambda holds only the index and looks the planet up when it runs.
    const MapPlanet& p = mapPlanet(i);
    radialGlow(cr, w / 2, h / 2, h * 0.3, h * 0.5, alpha(hex(p.base), 0.45));
    // Ringed planets get a smaller sphere so that the ring fits: 0.3 h * 1.55 is 0.465 h, inside
    // the half height of the picture. Seeds from 100 upwards give each slot its own marks.
    drawToyPlanet(cr, w / 2, h / 2, h * (p.ring ? 0.3 : 0.38), p, std::uint64_t(100 + i));
  };
}

void drawLockedPlanet(C cr, double w, double h) {
  // No ring, so the ring colour of 0 is never read, and no face, since the padlock covers the
  // middle.
  const MapPlanet grey{0x5A5878, 0x6E6C8E, 0x48466A, 0x23213A, false, 0, false};
  drawToyPlanet(cr, w / 2, h / 2, h * 0.34, grey, 9);
  // A padlock on the front.
  const double lw = h * 0.3, lh = h * 0.22, lx = w / 2 - lw / 2, ly = h * 0.5;
  // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. The
  // shackle comes first so that the lock's body covers its two open ends.
  cairo_arc(cr, w / 2, ly, lw * 0.32, kPi, 2 * kPi);
  setColor(cr, hex(0xCFCBE6));
  cairo_set_line_width(cr, h * 0.05);
  cairo_stroke(cr);
  roundedRectPath(cr, lx, ly, lw, lh, h * 0.04);
  fillPatternOutline(cr, vGradient(ly, ly + lh, hex(0xF3E9B0), hex(0xC9A83E)), hex(0x4A3A10), h * 0.02);
  circlePath(cr, w / 2, ly + lh * 0.45, h * 0.03);
  setColor(cr, hex(0x4A3A10));
  cairo_fill(cr);
}

void drawWarpRing(C cr, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = h * 0.43;
  // A glowing band only: the planet shows through the middle.
  shapeGlow(cr, w, h, 6, hex(0x8FF3FF, 0.6), [&](C c) {
    circlePath(c, cx, cy, r);
    cairo_set_line_width(c, h * 0.06);
    cairo_stroke(c);
  });
  for (int i = 0; i < 12; ++i) {
    // Each of the 12 steps is 30 degrees and a dash fills 20 of them, leaving gaps of 10. The
    // stroke inside the loop clears the path, so the next arc is not joined to this one by a line.
    const double a0 = i * 2 * kPi / 12, a1 = a0 + kPi / 9;
    cairo_arc(cr, cx, cy, r, a0, a1);
    setColor(cr, i % 2 ? hex(0xFFF1B0, 0.95) : hex(0x8FF3FF, 0.95));
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i) {
    const double a = i * kPi / 2 + kPi / 4;
    twinklePath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, h * 0.06, h * 0.07, 0.22);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
  }
}

void drawOpenBurst(C cr, double w, double h) {
  const double cx = w / 2, cy = h / 2;
  radialGlow(cr, cx, cy, 0, h * 0.5, hex(0xFFF3B0, 0.75));
  for (int i = 0; i < 16; ++i) {
    const double a = i * 2 * kPi / 16;
    // Long and short rays alternate. Each is a thin triangle with its base at 0.2 h and its tip at
    // 0.48 h or 0.4 h, so on a 240 px picture the tips stay about 5 px inside the edge.
    const double r0 = h * 0.2, r1 = h * (i % 2 ? 0.4 : 0.48);
    cairo_move_to(cr, cx + std::cos(a - 0.05) * r0, cy + std::sin(a - 0.05) * r0);
    cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    cairo_line_to(cr, cx + std::cos(a + 0.05) * r0, cy + std::sin(a + 0.05) * r0);
    cairo_close_path(cr);
    setColor(cr, hex(0xFFFFFF, 0.7));
    cairo_fill(cr);
  }
}

DrawFn modeButton(std::string text, bool hard, bool selected) {
  return [=](C cr, double w, double h) {
    // The selected pill repeats the ribbon colours of the matching card in drawMapPanel, so a
    // change of one should be made to the other.
    if (selected) {
      if (hard) drawPill(cr, w, h, text, 0xFF8A9A, 0xD0304A, 0x5E0A1C);
      else drawPill(cr, w, h, text, 0x8FE0FF, 0x3A7BD0, 0x143C78);
      return;
    }
    // The other mode: a dimmer pill that invites a tap.
    roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    setColor(cr, hex(0x1C1444, 0.85));
    cairo_fill_preserve(cr);
    setColor(cr, hard ? hex(0xFF8A9A) : hex(0x8FE0FF));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Same side margins as the pill of the selected state, but a slightly lower box, 0.56 h
    // against 0.6 h.
    fitText(cr, text, h * 0.45, h * 0.22, w - h * 0.9, h * 0.56,
            capText(hard ? 0xFFD0D8 : 0xD6F3FF, hard ? 0xFFA0B0 : 0x9FD8FF, 0x140A28));
  };
}

// ---- life-up shop ------------------------------------------------------------------------------------------

DrawFn shopStar(bool extra) {
  return [extra](C cr, double w, double h) {
    StarLook look;
    // The ordinary star keeps the defaults of StarLook. The extra one replaces these four colours
    // and leaves the rest of the look alone.
    if (extra) {
      look.light = hex(0xFFE0F4);
      look.mid = hex(0xFF8FD2);
      look.deep = hex(0xE04AA8);
      look.outline = hex(0x7A1458);
    }
    radialGlow(cr, w / 2, h / 2, h * 0.2, h * 0.5, extra ? hex(0xFF8FD2, 0.45) : hex(0xFFE27A, 0.45));
    drawCuteStar(cr, w / 2, h / 2 + h * 0.02, h * 0.42, look);
  };
}

void drawStarSlots(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  setColor(cr, hex(0x0E0828, 0.6));
  cairo_fill_preserve(cr);
  setColor(cr, hex(0xB9A2FF, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // The strip stands for 10.6 world units and the sockets are 2 units apart. At 530 px that is
    // 100 px, with centres at 65, 165, 265, 365 and 465, so the 10.6 has to follow any change of
    // the strip's size in the world.
    const double cx = w / 2 + (i - 2) * w * 2.0 / 10.6;
    starPath(cr, cx, h / 2 + h * 0.03, h * 0.34, h * 0.16, 5, 0, 0.3);
    setColor(cr, hex(0x3A2E6E, 0.9));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x7A6AC0, 0.8));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// The shop's buy and video buttons stand one above the other.
const std::string kShopCaptions[] = {"BUY A LIFE", "VIDEO REFILL"};

DrawFn buyButton(bool on) {
  return [on](C cr, double w, double h) {
    // The caption starts at 1.05 h to clear the coin on the left. It must match its entry in
    // kShopCaptions, because the shared size is worked out from that list.
    if (on) drawPill(cr, w, h, "BUY A LIFE", 0xFFE27A, 0xFF9A3D, 0x7A3410, h * 1.05, kShopCaptions);
    else drawPill(cr, w, h, "BUY A LIFE", 0x9A98A8, 0x5E5C6E, 0x34323F, h * 1.05, kShopCaptions);
    drawCoinFace(cr, h * 0.62, h * 0.5, h * 0.3);
    if (!on) {
      // The grey veil is a little larger than the radius given to the coin, 0.32 h against 0.3 h,
      // so the coin's edge is dimmed as well.
      circlePath(cr, h * 0.62, h * 0.5, h * 0.32);
      setColor(cr, hex(0x5E5C6E, 0.55));
      cairo_fill(cr);
    }
  };
}

DrawFn videoButton(bool on) {
  return [on](C cr, double w, double h) {
    if (on) drawPill(cr, w, h, "VIDEO REFILL", 0x7CF0A0, 0x23A85A, 0x0E5A2C, h * 1.05, kShopCaptions);
    else drawPill(cr, w, h, "VIDEO REFILL", 0x9A98A8, 0x5E5C6E, 0x34323F, h * 1.05, kShopCaptions);
    circlePath(cr, h * 0.62, h * 0.5, h * 0.3);
    setColor(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
    // The triangle's corners average to x = 0.613 h, almost the disc's centre at 0.62 h, so it
    // looks centred although its box is shifted to the right.
    cairo_move_to(cr, h * 0.52, h * 0.34);
    cairo_line_to(cr, h * 0.8, h * 0.5);
    cairo_line_to(cr, h * 0.52, h * 0.66);
    cairo_close_path(cr);
    setColor(cr, on ? hex(0x23A85A) : hex(0x5E5C6E));
    cairo_fill(cr);
  };
}

DrawFn autoSwitch(bool on) {
  return [on](C cr, double w, double h) {
    roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    if (on) fillPatternOutline(cr, vGradient(0, h, hex(0x7CF0A0), hex(0x23A85A)), hex(0x0E5A2C), 4);
    else fillPatternOutline(cr, vGradient(0, h, hex(0x8A88A0), hex(0x55536A)), hex(0x2A2838), 4);
    // The knob keeps 7 px from the pill's edge. At 170 x 74 its radius is 30, and its centre is at
    // x = 133 for on and 37 for off.
    const double kr = (h - 14) / 2;
    const double kx = on ? w - 7 - kr : 7 + kr;
    circlePath(cr, kx, h / 2, kr);
    fillPatternOutline(cr, vGradient(0, h, hex(0xFFFFFF), hex(0xDCD8EE)), hex(0x2A1646), 3);
    // The word takes the side the knob leaves free. At 170 px wide, ON gets 10 to 96 px and OFF
    // gets 74 to 160 px, both 86 px wide.
    const double tx = on ? 10 : 2 * kr + 14;
    fitText(cr, on ? "ON" : "OFF", tx, h * 0.24, w - 2 * kr - 24, h * 0.52,
            capText(0xFFFFFF, 0xF0F0F0, on ? 0x0E5A2C : 0x2A2838));
  };
}

// ---- total clear -------------------------------------------------------------------------------------------

// Level 0 a bare rock, then seas, then clouds and a ring, then city lights, then a crowned rainbow world.
DrawFn totalPlanet(int level) {
  // The level indexes the table of five without a check, so it must be 0 to 4.
  return [level](C cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = h * 0.36;
    static const MapPlanet kLevels[5] = {
        {0xB59A86, 0xCDB8A6, 0x8E7260, 0x4A3020, false, 0, true},
        {0x4FB0E8, 0x8ED8FF, 0x5CC77A, 0x17456E, false, 0, true},
        {0x5CC7A0, 0xE8FFF6, 0x3FA57E, 0x145A48, true, 0xFFE08A, true},
        {0x6E7BFF, 0xB8C2FF, 0xFFE27A, 0x1F2A80, true, 0xFFB3E6, true},
        {0xFF9BD0, 0xFFE6A0, 0x9BF0FF, 0x6A1450, true, 0xFFF1B0, true},
    };
    radialGlow(cr, cx, cy, r * 0.9, r * 1.38, alpha(hex(kLevels[level].base), 0.55));
    drawToyPlanet(cr, cx, cy, r, kLevels[level], std::uint64_t(300 + level));
    if (level >= 2) {
      // Drifting clouds.
      Rng rng(400 + std::uint64_t(level));
      cairo_save(cr);
      circlePath(cr, cx, cy, r);
      cairo_clip(cr);
      for (int i = 0; i < 5; ++i) {
        // Above and below the face, never over it.
        const double band = i % 2 ? rng.range(-0.78, -0.45) : rng.range(0.5, 0.72);
        const double x = cx + rng.range(-0.6, 0.45) * r, y = cy + band * r;
        // Three overlapping puffs make one cloud, the middle one raised. They are filled as a
        // single path, so the overlaps do not turn more opaque. The cloud extends 0.2 r to the
        // right of x, which is why the range of x leans to the left.
        for (int k = 0; k < 3; ++k) circlePath(cr, x + k * r * 0.1, y + (k == 1 ? -r * 0.05 : 0), r * 0.09);
        setColor(cr, hex(0xFFFFFF, 0.7));
        cairo_fill(cr);
      }
      cairo_restore(cr);
    }
    if (level == 4) {
      // A little crown on top.
      const double top = cy - r * 1.02, cw = r * 0.6;
      // The crown rests just above the sphere, and its middle point rises to 1.32 r, or 0.475 h.
      // On a 320 px picture that leaves about 8 px to the top edge.
      cairo_move_to(cr, cx - cw / 2, top);
      cairo_line_to(cr, cx - cw / 2, top - r * 0.22);
      cairo_line_to(cr, cx - cw / 4, top - r * 0.1);
      cairo_line_to(cr, cx, top - r * 0.3);
      cairo_line_to(cr, cx + cw / 4, top - r * 0.1);
      cairo_line_to(cr, cx + cw / 2, top - r * 0.22);
      cairo_line_to(cr, cx + cw / 2, top);
      cairo_close_path(cr);
      fillPatternOutline(cr, vGradient(top - r * 0.3, top, hex(0xFFF3A0), hex(0xFFB62E)), hex(0x6A3A00), 3);
    }
    for (int i = 0; i <= level; ++i) {
      // Spreads level + 1 twinkles evenly about straight up, 0.5 rad apart: level 0 has one at the
      // top, level 1 has two at -0.25 and +0.25. Dividing by 2.0 matters, since an integer
      // division would push the odd levels off centre.
      const double a = -kPi / 2 + (i - level / 2.0) * 0.5;
      twinklePath(cr, cx + std::cos(a) * r * 1.25, cy + std::sin(a) * r * 1.25 + r * 0.15, h * 0.03, h * 0.035, 0.22);
      setColor(cr, hex(0xFFF7D0));
      cairo_fill(cr);
    }
  };
}

void drawTotalIcon(C cr, double w, double h) {
  // The colours of level 2 in totalPlanet without the face. On the 72 px icon the sphere's radius
  // is under 22 px.
  const MapPlanet p{0x5CC7A0, 0xE8FFF6, 0x3FA57E, 0x145A48, true, 0xFFE08A, false};
  drawToyPlanet(cr, w / 2, h / 2, h * 0.3, p, 5);
}

// A speech bubble with its tail on the left, towards the princess.
DrawFn talkBubble(std::string line1, std::string line2) {
  return [=](C cr, double w, double h) {
    // The left 6 percent of the width is kept for the tail, so the body and the text box both
    // start to the right of it.
    const double tail = w * 0.06;
    roundedRectPath(cr, tail + 3, 3, w - tail - 6, h - 6, h * 0.3);
    cairo_move_to(cr, tail + 4, h * 0.45);
    cairo_line_to(cr, 2, h * 0.62);
    cairo_line_to(cr, tail + 4, h * 0.7);
    cairo_close_path(cr);
    setColor(cr, hex(0xFFF8FC));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8A1E63));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle s = capText(0x5A1370, 0x8A1E63, 0xFFFFFF);
    s.shine = 0;
    s.shadowOffset = 0;
    s.outlineWidth = 0.08;
    // At 420 x 132 the text starts at 51.6 px and is 342 px wide, with the same 0.2 h margin
    // inside the body on both sides.
    const double x0 = tail + h * 0.2, tw = w - x0 - h * 0.2;
    const std::string lines[] = {line1, line2};  // one size for both lines
    fitTextAmong(cr, line1, lines, x0, h * 0.12, tw, h * 0.36, s);
    fitTextAmong(cr, line2, lines, x0, h * 0.52, tw, h * 0.36, s);
  };
}

}  // namespace

// Pairs such as _on and _off are listed with equal sizes, so one picture can replace the other
// without a jump in layout. The functions in the list only run when called; building the list
// draws nothing.
ArtList progressArt() {
  ArtList list;
  list.push_back({"ui/map_panel", 520, 924, [](C cr, double w, double h) { drawMapPanel(cr, w, h, false); }, kNone,
                  "13.4 x 23.8 world units; path through the slots"});
  list.push_back({"ui/map_panel_hard", 520, 924, [](C cr, double w, double h) { drawMapPanel(cr, w, h, true); }});
  for (int i = 0; i < 18; ++i) {
    char path[32];
    // File numbers start at 1 while slots start at 0, so slot 0 becomes ui/map_planet_01. The
    // longest path has 16 characters and fits the buffer.
    std::snprintf(path, sizeof path, "ui/map_planet_%02d", i + 1);
    list.push_back({path, 160, 160, mapPlanetArt(i)});
  }
  list.push_back({"ui/map_planet_locked", 160, 160, drawLockedPlanet});
  list.push_back({"ui/map_warp_ring", 200, 200, drawWarpRing});
  list.push_back({"ui/map_warp_text", 150, 56, caption("WARP", 0xFFFFFF, 0xBFF6FF, 0x0E4A78)});
  list.push_back({"ui/map_start_notice", 176, 60, caption("START", 0xFFF6B0, 0xFFB62E, 0x6A3A00)});
  list.push_back({"ui/map_open_burst", 240, 240, drawOpenBurst});
  list.push_back({"ui/map_mode_normal_on", 300, 76, modeButton("NORMAL", false, true)});
  list.push_back({"ui/map_mode_normal_off", 300, 76, modeButton("NORMAL", false, false)});
  list.push_back({"ui/map_mode_hard_on", 300, 76, modeButton("HARD", true, true)});
  list.push_back({"ui/map_mode_hard_off", 300, 76, modeButton("HARD", true, false)});
  list.push_back({"ui/map_button_ok", 300, 84,
                  [](C cr, double w, double h) { drawPill(cr, w, h, "OK", 0xFFE27A, 0xFF9A3D, 0x7A3410); }});

  list.push_back({"ui/lifeup_panel", 500, 740, [](C cr, double w, double h) {
                    drawHeaderCard(cr, w, h, "LIFE UP", 0x3A2477, 0x1A1040, 0xFF9BD0, 0xFF8FC8, 0xC2407A, 0x5A1370,
                                   0.085);
                  }});
  list.push_back({"ui/lifeup_star", 128, 128, shopStar(false)});
  list.push_back({"ui/lifeup_star_extra", 128, 128, shopStar(true)});
  list.push_back({"ui/lifeup_star_slots", 530, 115, drawStarSlots, kNone, "five sockets, 2 world units apart"});
  list.push_back({"ui/lifeup_limit_label", 320, 58, caption("LIFE LIMIT", 0xFFFFFF, 0xFFE3F3, 0x5A1370)});
  list.push_back({"ui/lifeup_buy_on", 420, 102, buyButton(true)});
  list.push_back({"ui/lifeup_buy_off", 420, 102, buyButton(false)});
  list.push_back(
      {"ui/lifeup_text_buy", 480, 48, caption("SPEND COINS FOR ONE MORE LIFE", 0xFFF6B0, 0xFFD27A, 0x5A2A0A)});
  list.push_back({"ui/lifeup_text_max", 480, 48, caption("YOUR LIVES ARE FULL", 0xD6F3FF, 0x9FD8FF, 0x143C78)});
  list.push_back({"ui/lifeup_text_poor", 480, 48, caption("NOT ENOUGH COINS", 0xFFD0D8, 0xFF8A9A, 0x5E0A1C)});
  list.push_back({"ui/lifeup_video_on", 420, 102, videoButton(true)});
  list.push_back({"ui/lifeup_video_off", 420, 102, videoButton(false)});
  list.push_back({"ui/lifeup_auto_label", 330, 58, caption("AUTO BUY AT START", 0xFFFFFF, 0xFFE3F3, 0x5A1370)});
  list.push_back({"ui/lifeup_auto_on", 170, 74, autoSwitch(true)});
  list.push_back({"ui/lifeup_auto_off", 170, 74, autoSwitch(false)});

  list.push_back({"ui/total_panel", 520, 924, [](C cr, double w, double h) {
                    drawHeaderCard(cr, w, h, "MY PLANET", 0x1E3468, 0x0C1434, 0x8FF3FF, 0x8FF3B8, 0x2FA877, 0x0E4A3A,
                                   0.06);
                  }});
  // Unlike the map planets, these names count from 0 and carry the same number as the level passed
  // to totalPlanet.
  for (int lv = 0; lv < 5; ++lv) list.push_back({"ui/total_planet_" + std::to_string(lv), 320, 320, totalPlanet(lv)});
  list.push_back({"ui/total_icon", 72, 72, drawTotalIcon});
  list.push_back({"ui/total_label_score", 300, 44, caption("TOTAL SCORE", 0xFFFFFF, 0xD6F3FF, 0x143C78)});
  list.push_back({"ui/total_label_diameter", 300, 44, caption("PLANET SIZE", 0xFFFFFF, 0xD6F3FF, 0x143C78)});
  list.push_back({"ui/total_label_pieces", 290, 44, caption("STAR PIECES", 0xFFF6B0, 0xFFD27A, 0x5A2A0A)});
  list.push_back({"ui/total_unit_km", 72, 44, caption("km", 0xFFFFFF, 0xD6F3FF, 0x143C78)});
  list.push_back({"ui/total_talk", 420, 132, talkBubble("Every star you clear", "makes our planet grow!")});
  // The texts count levels from 1 and the planet pictures from 0: ui/total_talk_up_1 says level 2
  // and belongs with ui/total_planet_1.
  static const char* const kUp[4] = {"It grew to level 2!", "It grew to level 3!", "It grew to level 4!",
                                     "It reached the top level!"};
  for (int k = 0; k < 4; ++k)
    list.push_back({"ui/total_talk_up_" + std::to_string(k + 1), 420, 132, talkBubble("Look, our planet!", kUp[k])});
  list.push_back({"ui/total_levelup", 320, 76, caption("LEVEL UP!", 0xFFF6B0, 0xFF8FC8, 0x5A1370)});
  // Six captions, both ends included: ui/total_limit_0 reads LIFE LIMIT 5 and ui/total_limit_5
  // reads LIFE LIMIT 10. These are the only captions here drawn on a dark plate.
  for (int l = 0; l <= 5; ++l)
    list.push_back({"ui/total_limit_" + std::to_string(l), 380, 44,
                    caption("LIFE LIMIT " + std::to_string(5 + l), 0xFFFFFF, 0xFFE3F3, 0x5A1370, true)});
  list.push_back(
      {"ui/total_item_text", 480, 38, caption("STAR PIECES RAISE THE LIFE LIMIT", 0xFFF6B0, 0xFFD27A, 0x5A2A0A)});
  return list;
}

}  // namespace art
