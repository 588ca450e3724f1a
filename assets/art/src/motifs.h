// Game motifs drawn by more than one family (the coin, the star marker, a cute face).
#pragma once

#include <cairo.h>

#include "assets/art/src/paint.h"

namespace art {

// Gold coin of radius r with a star emblem. `squash` < 1 narrows it horizontally
// (a coin turning on its vertical axis).
void drawCoinFace(cairo_t* cr, double cx, double cy, double r, double squash = 1.0);

struct StarLook {
  Rgba light = hex(0xFFF6A8);
  Rgba mid = hex(0xFFD83A);
  Rgba deep = hex(0xFFA41B);
  Rgba outline = hex(0xC9610E);
  bool rainbow = false;  // fill with a hue sweep instead of light/mid/deep
  bool face = true;      // closed-eye smile and blush
};

// Puffy five-point star of outer radius r.
void drawCuteStar(cairo_t* cr, double cx, double cy, double r, const StarLook& look);

// Happy face: two eyes, a small smile and pink cheeks, sized by `s` (about the face width).
void drawHappyFace(cairo_t* cr, double cx, double cy, double s, const Rgba& ink);

// Caption look of the menus and panels: the word style with a bolder outline and a short drop shadow.
TextStyle capText(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline);

// A panel card filling a w x h image: a soft glow in `rim`, a rounded body with a vertical gradient and a light
// edge. Corner radius r; the body's alpha and the edge colour vary by family.
void drawGlowCard(cairo_t* cr, double w, double h, double r, std::uint32_t top, std::uint32_t bottom, std::uint32_t rim,
                  double fillAlpha = 0.95, std::uint32_t edge = 0xFFE9F6);

}  // namespace art
