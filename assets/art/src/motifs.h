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

}  // namespace art
