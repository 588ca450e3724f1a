// Drawing helpers shared by every art family: colours, paths, shading, glows,
// blur, deterministic noise and outlined text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979323846;

// ---- colours -------------------------------------------------------------

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with a separate alpha.
Rgba hex(std::uint32_t rgb, double a = 1.0);
Rgba mix(const Rgba& x, const Rgba& y, double t);
Rgba lighten(const Rgba& c, double t);  // towards white
Rgba darken(const Rgba& c, double t);   // towards a deep, slightly blue black
Rgba alpha(const Rgba& c, double a);
// Hue in degrees, saturation and value in 0..1.
Rgba hsv(double h, double s, double v, double a = 1.0);

void setColor(cairo_t* cr, const Rgba& c);
void addStop(cairo_pattern_t* p, double offset, const Rgba& c);

// ---- deterministic randomness ---------------------------------------------

// Small fixed-algorithm generator so every build draws the same pictures.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  int below(int n);                    // [0, n)

 private:
  std::uint64_t state_;
};

// Value noise with a lattice that wraps every `periodX` x `periodY` cells, so
// textures built from it tile. Returns 0..1.
class TileNoise {
 public:
  TileNoise(std::uint64_t seed, int periodX, int periodY);
  double at(double x, double y) const;  // x, y in lattice cells
  // Sum of octaves; each octave doubles the frequency (periods double too, so it still tiles).
  double fbm(double x, double y, int octaves, double gain = 0.5) const;

 private:
  double lattice(int x, int y, int px, int py) const;
  std::uint64_t seed_;
  int px_, py_;
};

// ---- paths ---------------------------------------------------------------

void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Star with `points` tips; `rot` in radians (0 = a tip pointing straight up).
// `round` in 0..1 softens the corners (0 = sharp).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double rot = 0.0,
              double round = 0.0);
// Closed polygon with rounded corners; `round` is the fraction of each edge used for the curve.
void roundedPolygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double round);
// Heart filling the box (x, y, w, h).
void heartPath(cairo_t* cr, double x, double y, double w, double h);
// Four-point twinkle centred at (cx, cy).
void twinklePath(cairo_t* cr, double cx, double cy, double rx, double ry, double pinch);

// ---- fills and shading -----------------------------------------------------

// Fills the current path and strokes it with an outline of width `lw`. Clears the path.
void fillOutline(cairo_t* cr, const Rgba& fill, const Rgba& outline, double lw);
// Fills the current path with a pattern and strokes it. Clears the path and destroys the pattern.
void fillPatternOutline(cairo_t* cr, cairo_pattern_t* fill, const Rgba& outline, double lw);
// Vertical linear gradient from `top` at y0 to `bottom` at y1.
cairo_pattern_t* vGradient(double y0, double y1, const Rgba& top, const Rgba& bottom);
// Ball shading: light from the upper left, `base` in the middle tone.
cairo_pattern_t* sphereGradient(double cx, double cy, double r, const Rgba& base);
// Soft radial glow: `c` at r0 fading to transparent at r1.
void radialGlow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& c);
// Glossy highlight blob (white ellipse fading out), typical of toy-like shading.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double a = 0.8, double angle = 0.0);

// ---- offscreen work --------------------------------------------------------

// Box-blur an ARGB32 surface in place (three passes approximate a Gaussian).
void blurSurface(cairo_surface_t* s, double radius);
// Draws `shape` (which should fill with any opaque colour) offscreen, blurs it and
// paints it tinted with `c`: a soft glow or shadow shaped like the artwork.
void shapeGlow(cairo_t* cr, double w, double h, double radius, const Rgba& c,
               const std::function<void(cairo_t*)>& shape, double dx = 0, double dy = 0);

// ---- text ------------------------------------------------------------------

struct TextStyle {
  std::string font = "DejaVu Sans Bold";
  Rgba top = hex(0xFFFFFF);     // fill gradient, top of the glyphs
  Rgba bottom = hex(0xFFFFFF);  // fill gradient, bottom of the glyphs
  Rgba outline = hex(0x3A1C5C);
  double outlineWidth = 0.12;  // relative to the capital height
  Rgba shadow = hex(0x1A0B2E, 0.55);
  double shadowOffset = 0.06;  // relative to the capital height; 0 = none
  double shine = 0.35;         // white gloss over the upper half; 0 = none
  double letterSpacing = 0.0;  // extra space between letters, relative to the font size
};

// The house style of captions: a vertical fill from `top` to `bottom`, an outline, a soft shadow and a shine.
TextStyle wordStyle(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline);

// Size of the drawn text (ink plus outline and shadow) per pixel of font size.
struct TextSize {
  double w, h;
};
TextSize measureText(const std::string& text, const TextStyle& style);

// Draws `text` with its ink centred on (cx, cy) at font size `px`.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double px, const TextStyle& style);

// Draws `text` centred in the box (x, y, w, h), as large as fits; returns the font size used.
double fitText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const TextStyle& style);
// The same for captions of pictures that stand together (buttons one above the other): `text` is drawn at the
// largest size at which every caption of `group` fits the box, so all of them come out one size.
double fitTextAmong(cairo_t* cr, const std::string& text, std::span<const std::string> group, double x, double y,
                    double w, double h, const TextStyle& style);
// The font size fitTextAmong draws at: the largest at which every caption of `group` fits a w x h box.
double fitSizeAmong(std::span<const std::string> group, double w, double h, const TextStyle& style);

}  // namespace art
