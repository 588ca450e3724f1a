/*
 * Supplies drawing helpers: colour arithmetic, repeatable random numbers, tiling noise, path
 * builders, shading, an offscreen blur and outlined text. The path builders only append to the
 * context's current path, which the caller or a fill helper then paints. Gradient makers return a
 * pattern that the caller must destroy or hand to fillPatternOutline. Text is laid out at one
 * large reference size and its path is scaled down. Measuring and drawing share the same outline
 * and shadow sizes, so the fitting functions agree with what is drawn.
 */
#include "assets/art/src/paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace art {

// ---- colours -------------------------------------------------------------

Rgba hex(std::uint32_t rgb, double a) {
  // Takes 0xRRGGBB and ignores higher bits; alpha comes only from a. For example 0xFF8000 gives r
  // = 1, g = 128 / 255 = 0.502 and b = 0.
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

// Blends all four channels linearly: t = 0 gives x and t = 1 gives y. t is not clamped, so values
// outside that range overshoot.
Rgba mix(const Rgba& x, const Rgba& y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The white end carries c.a, so the blend leaves the opacity alone.
Rgba lighten(const Rgba& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }

// Blends toward a dark violet rather than black, so even t = 1 keeps a tint. Alpha is preserved as
// in lighten.
Rgba darken(const Rgba& c, double t) { return mix(c, {0.07, 0.03, 0.16, c.a}, t); }

// Replaces the alpha instead of multiplying it; radialGlow passes c.a times a factor when it wants
// scaling.
Rgba alpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

Rgba hsv(double h, double s, double v, double a) {
  // Adding 360 and taking the remainder again brings negative hues into range: -30 becomes 330,
  // then 5.5, which is sector 5 with f = 0.5.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  const int i = static_cast<int>(h);
  const double f = h - i;
  // p is the lowest channel, q falls and t rises across a sector; the switch only decides which of
  // r, g and b receives which.
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double offset, const Rgba& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// ---- randomness ------------------------------------------------------------

std::uint64_t Rng::next() {
  // splitmix64: tiny, well mixed, identical on every platform.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  // Unsigned multiplication wraps modulo 2^64, which the mixing relies on. Only state_ carries
  // over between calls, so equal states give equal sequences.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result is at
// least 0 and below 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Returns 0 to n - 1. For n of 0 or less it returns 0 without calling next, so the sequence does
// not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

// Periods are raised to at least 1 because lattice takes remainders by them.
TileNoise::TileNoise(std::uint64_t seed, int periodX, int periodY)
    : seed_(seed), px_(std::max(1, periodX)), py_(std::max(1, periodY)) {}

// Hashes a grid corner to a repeatable value from 0 up to, but not including, 1. The double
// remainder also wraps negative corners: x = -1 with px = 4 gives 3, the same corner as x = 3, so
// opposite tile edges meet.
double TileNoise::lattice(int x, int y, int px, int py) const {
  x = ((x % px) + px) % px;
  y = ((y % py) + py) % py;
  std::uint64_t h = seed_ ^ (static_cast<std::uint64_t>(x) * 0x8DA6B343ull) ^
                    (static_cast<std::uint64_t>(y) * 0xD8163841ull) ^ (static_cast<std::uint64_t>(px) << 40);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return (h >> 11) * (1.0 / 9007199254740992.0);
}

// Quintic fade with zero slope and curvature at 0 and 1, so neighbouring cells join without
// creases. It maps 0, 0.5 and 1 to themselves.
static double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double TileNoise::at(double x, double y) const {
  // floor, unlike a plain cast, keeps the fraction between 0 and 1 for negative coordinates: -0.25
  // gives cell -1 and fraction 0.75.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = smooth(x - ix), fy = smooth(y - iy);
  const double a = lattice(ix, iy, px_, py_), b = lattice(ix + 1, iy, px_, py_);
  const double c = lattice(ix, iy + 1, px_, py_), d = lattice(ix + 1, iy + 1, px_, py_);
  // Blends along x on the two horizontal cell edges, then along y between those results, so the
  // value stays within the range of the four corners.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double TileNoise::fbm(double x, double y, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const int f = 1 << o;
    // The period grows with the frequency, so the sum still tiles at px_ and py_. With px_ = 4 and
    // f = 4 the layer repeats after 16 units of x * f, which is 4 units of x. The seed offset
    // gives each octave its own pattern.
    TileNoise layer(seed_ + 977u * static_cast<unsigned>(o), px_ * f, py_ * f);
    sum += amp * layer.at(x * f, y * f);
    norm += amp;
    amp *= gain;
  }
  // Dividing by the summed weights brings the result back to the range of at; three octaves at
  // gain 0.5 weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is required, since norm is 0
  // otherwise.
  return sum / norm;
}

// ---- paths -----------------------------------------------------------------

void circlePath(cairo_t* cr, double cx, double cy, double r) {
  // Without a new sub-path, cairo_arc would first draw a line from the current point to the start
  // of the circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Stretches a unit circle to the radii, so neither may be 0, or the matrix cannot be inverted.
  // The restore at the end keeps the path but drops the scale, so a later stroke has an even
  // width.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side so the corners cannot overlap: 40 x 20 with r = 15
  // uses 10 and gets semicircular ends. cairo_arc adds the straight sides by joining each arc to
  // the previous one.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// Replaces each vertex with a curve that starts and ends the fraction round along its two edges.
// Fewer than three points add nothing to the path.
void roundedPolygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double round) {
  const size_t n = pts.size();
  if (n < 3) return;
  // Two corners share each edge, so 0.5 is the limit at which their curves meet in the middle.
  round = std::clamp(round, 0.0, 0.5);
  auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
    return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
  };
  cairo_new_sub_path(cr);
  // Runs n + 1 times: the first pass only moves to the point just after vertex 0, and the last
  // pass, with i = n, rounds vertex 0 and closes the loop.
  for (size_t i = 0; i <= n; ++i) {
    const auto& p = pts[i % n];
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero when i is 0.
    const auto& prev = pts[(i + n - 1) % n];
    const auto& next = pts[(i + 1) % n];
    const auto a = lerp(p, prev, round);
    const auto b = lerp(p, next, round);
    if (i == 0) {
      cairo_move_to(cr, b.first, b.second);
      continue;
    }
    cairo_line_to(cr, a.first, a.second);
    // Quadratic corner through the vertex, written as a cubic.
    const auto c1 = lerp(a, p, 2.0 / 3.0);
    // Going two thirds of the way from each end to the control point is the exact conversion from
    // a quadratic curve to a cubic one.
    const auto c2 = lerp(b, p, 2.0 / 3.0);
    cairo_curve_to(cr, c1.first, c1.second, c2.first, c2.second, b.first, b.second);
  }
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot, double round) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // Subtracting a quarter turn puts the first tip at the top when rot is 0. Tips and notches
    // alternate every pi / points, which is 36 degrees for five points.
    const double a = rot - kPi / 2 + i * kPi / points;
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  if (round <= 0) {
    cairo_new_sub_path(cr);
    for (auto& p : pts) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
  } else {
    // Halved so that a round of 1 matches the 0.5 limit of roundedPolygonPath.
    roundedPolygonPath(cr, pts, round * 0.5);
  }
}

// Starts at the bottom tip, climbs the left side to the notch at 0.2 h, then mirrors back down the
// right. The x fractions come in pairs that add up to 1, such as 0.27 and 0.73, so change both or
// the heart turns lopsided.
void heartPath(cairo_t* cr, double x, double y, double w, double h) {
  const double cx = x + w / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, y + h);
  cairo_curve_to(cr, cx - 0.08 * w, y + 0.9 * h, x, y + 0.64 * h, x, y + 0.33 * h);
  cairo_curve_to(cr, x, y + 0.12 * h, x + 0.14 * w, y, x + 0.27 * w, y);
  cairo_curve_to(cr, x + 0.39 * w, y, cx - 0.02 * w, y + 0.08 * h, cx, y + 0.2 * h);
  cairo_curve_to(cr, cx + 0.02 * w, y + 0.08 * h, x + 0.61 * w, y, x + 0.73 * w, y);
  cairo_curve_to(cr, x + 0.86 * w, y, x + w, y + 0.12 * h, x + w, y + 0.33 * h);
  cairo_curve_to(cr, x + w, y + 0.64 * h, cx + 0.08 * w, y + 0.9 * h, cx, y + h);
  cairo_close_path(cr);
}

// Four points joined by inward curves. pinch sets how far the control points lie from the centre,
// so smaller values give thinner rays.
void twinklePath(cairo_t* cr, double cx, double cy, double rx, double ry, double pinch) {
  const double px = rx * pinch, py = ry * pinch;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - ry);
  cairo_curve_to(cr, cx + px * 0.3, cy - py, cx + px, cy - py * 0.3, cx + rx, cy);
  cairo_curve_to(cr, cx + px, cy + py * 0.3, cx + px * 0.3, cy + py, cx, cy + ry);
  cairo_curve_to(cr, cx - px * 0.3, cy + py, cx - px, cy + py * 0.3, cx - rx, cy);
  cairo_curve_to(cr, cx - px, cy - py * 0.3, cx - px * 0.3, cy - py, cx, cy - ry);
  cairo_close_path(cr);
}

// ---- fills and shading -----------------------------------------------------

void fillOutline(cairo_t* cr, const Rgba& fill, const Rgba& outline, double lw) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  if (lw > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

void fillPatternOutline(cairo_t* cr, cairo_pattern_t* fill, const Rgba& outline, double lw) {
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  // Takes over the caller's reference to fill, so the caller must not destroy the pattern again.
  // Cairo keeps its own reference while the pattern is the source.
  cairo_pattern_destroy(fill);
  if (lw > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

// The y values are in the user space active when the pattern becomes the source, so later scaling
// does not move it. The caller owns the result.
cairo_pattern_t* vGradient(double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  addStop(p, 0, top);
  addStop(p, 1, bottom);
  return p;
}

cairo_pattern_t* sphereGradient(double cx, double cy, double r, const Rgba& base) {
  // The inner point sits up and left, about 0.57 r from the centre. That is still inside the outer
  // circle, so the gradient covers the ball with its highlight off centre.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.38 * r, cy - 0.42 * r, 0.0, cx, cy, r);
  addStop(p, 0.0, lighten(base, 0.55));
  addStop(p, 0.45, base);
  addStop(p, 0.85, darken(base, 0.25));
  addStop(p, 1.0, darken(base, 0.4));
  return p;
}

void radialGlow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  // Only the alpha falls, so the glow fades without changing hue: with c.a = 0.8 the stops are
  // 0.8, 0.36, 0.096 and 0. The path should be empty on entry, as anything already in it is filled
  // too.
  addStop(p, 0, c);
  addStop(p, 0.35, alpha(c, c.a * 0.45));
  addStop(p, 0.7, alpha(c, c.a * 0.12));
  addStop(p, 1, alpha(c, 0));
  cairo_set_source(cr, p);
  circlePath(cr, cx, cy, r1);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double a, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Rotating before scaling tilts the finished ellipse; the other order would skew it. The
  // gradient and circle below can then work in unit size.
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  addStop(p, 0, {1, 1, 1, a});
  addStop(p, 0.5, {1, 1, 1, a * 0.6});
  addStop(p, 1, {1, 1, 1, 0});
  cairo_set_source(cr, p);
  circlePath(cr, 0, 0, 1);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// ---- offscreen -------------------------------------------------------------

static void boxBlurLine(std::uint32_t* px, int count, int stride, int r, std::vector<std::uint32_t>& tmp) {
  tmp.resize(count);
  // The results overwrite px, so the window has to read from this copy.
  for (int i = 0; i < count; ++i) tmp[i] = px[i * stride];
  const int win = 2 * r + 1;
  std::uint32_t sum[4] = {0, 0, 0, 0};
  auto chan = [](std::uint32_t v, int c) { return (v >> (c * 8)) & 0xFF; };
  auto sample = [&](int i) { return (i < 0 || i >= count) ? 0u : tmp[i]; };  // transparent outside
  for (int i = -r; i <= r; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += chan(sample(i), c);
  for (int i = 0; i < count; ++i) {
    std::uint32_t v = 0;
    // Adding win / 2 rounds to nearest. An average never exceeds 255, so no channel spills into
    // the next byte.
    for (int c = 0; c < 4; ++c) v |= ((sum[c] + win / 2) / win) << (c * 8);
    px[i * stride] = v;
    const std::uint32_t out = sample(i - r), in = sample(i + r + 1);
    // The difference may wrap below zero, but unsigned addition wraps back and the sum stays
    // correct.
    for (int c = 0; c < 4; ++c) sum[c] += chan(in, c) - chan(out, c);
  }
}

void blurSurface(cairo_surface_t* s, double radius) {
  // A radius of 10 gives r = 6, and three passes then spread a pixel by up to 18. A radius of 0.8
  // rounds to 0 and leaves the surface untouched.
  const int r = static_cast<int>(std::lround(radius / 1.7));  // three box passes ~ Gaussian of `radius`
  if (r < 1) return;
  // Cairo must finish pending drawing before the pixels are accessed directly, and be told
  // afterwards through mark_dirty that they changed.
  cairo_surface_flush(s);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // Stride comes in bytes and may include row padding, so it is turned into 4-byte pixels and used
  // instead of w. This requires a 32-bit image surface.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  std::vector<std::uint32_t> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxBlurLine(data + y * stride, w, 1, r, tmp);
    for (int x = 0; x < w; ++x) boxBlurLine(data + x, h, stride, r, tmp);
  }
  cairo_surface_mark_dirty(s);
}

void shapeGlow(cairo_t* cr, double w, double h, double radius, const Rgba& c,
               const std::function<void(cairo_t*)>& shape, double dx, double dy) {
  // Sizes are rounded up so a fractional width or height does not lose its last column or row.
  cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(w)),
                                                    static_cast<int>(std::ceil(h)));
  cairo_t* t = cairo_create(tmp);
  cairo_set_source_rgba(t, 1, 1, 1, 1);
  shape(t);
  cairo_destroy(t);
  blurSurface(tmp, radius);
  setColor(cr, c);
  // Only the alpha of the blurred surface counts here: c is painted through it, with its origin
  // placed at dx, dy.
  cairo_mask_surface(cr, tmp, dx, dy);
  cairo_surface_destroy(tmp);
}

// ---- text ------------------------------------------------------------------

namespace {

constexpr double kRef = 200.0;  // lay text out large, then scale the path down

PangoLayout* makeLayout(const std::string& text, const TextStyle& style) {
  // Built on the first call and shared by later ones. Hinting is off so that glyph shapes and
  // advances scale evenly when drawText shrinks them.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, fo);
    cairo_font_options_destroy(fo);
    return c;
  }();
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* fd = pango_font_description_from_string(style.font.c_str());
  // An absolute size is in device units rather than points, so the screen resolution has no
  // effect. It also overrides any size in the font string.
  pango_font_description_set_absolute_size(fd, kRef * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  // Spacing is a fraction of the font size: 0.05 becomes 0.05 * 200 = 10 layout units. The list
  // takes ownership of the attribute, and the layout keeps its own reference to the list.
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs,
                           pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * kRef * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  // The caller owns the layout and must release it with g_object_unref.
  return layout;
}

struct Ink {
  double x, y, w, h;
};

// Converts Pango units to layout units. Using the ink box rather than the logical one lets callers
// centre the visible glyphs, not the line height.
Ink inkOf(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  return {ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
          ink.height / double(PANGO_SCALE)};
}

// Outline and shadow sizes scale with the font size, not with each string's ink,
// so strings drawn at one scale match.
double outlineOf(const TextStyle& s) { return s.outlineWidth * kRef * 0.73; }
double shadowOf(const TextStyle& s) { return s.shadowOffset * kRef * 0.73; }

}  // namespace

// Gives the size at px = 1, so multiply by px for the drawn size. The outline counts on both sides
// and the shadow only below: ink of 300 x 150 with ow = 20 and so = 10 gives 1.7 x 1.0.
TextSize measureText(const std::string& text, const TextStyle& style) {
  PangoLayout* layout = makeLayout(text, style);
  const Ink ink = inkOf(layout);
  g_object_unref(layout);
  const double ow = outlineOf(style), so = shadowOf(style);
  return {(ink.w + 2 * ow) / kRef, (ink.h + 2 * ow + so) / kRef};
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double px, const TextStyle& style) {
  PangoLayout* layout = makeLayout(text, style);
  const Ink ink = inkOf(layout);
  const double ow = outlineOf(style), so = shadowOf(style);
  const double s = px / kRef;

  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // Moves the ink centre to cx, cy, then up by half the shadow offset, so the letters and their
  // shadow are centred together.
  cairo_translate(cr, -(ink.x + ink.w / 2), -(ink.y + ink.h / 2) - so / 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  auto textPath = [&](double ox, double oy) {
    // Clearing the path first keeps each layer from adding to the one before.
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    pango_cairo_layout_path(cr, layout);
  };

  if (so > 0) {
    textPath(0, so);
    setColor(cr, style.shadow);
    // Half of the stroke falls inside the glyph, so twice ow leaves a visible border of ow. The
    // fill drawn later hides the inner half.
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  if (ow > 0) {
    textPath(0, 0);
    setColor(cr, style.outline);
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke(cr);
  }
  textPath(0, 0);
  cairo_pattern_t* g = vGradient(ink.y, ink.y + ink.h, style.top, style.bottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (style.shine > 0) {
    cairo_save(cr);
    // Uses up the glyph path left by the fill, so the shine only touches the letters.
    cairo_clip(cr);
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, ink.y, 0, ink.y + ink.h * 0.55);
    addStop(sh, 0, {1, 1, 1, style.shine});
    addStop(sh, 0.85, {1, 1, 1, style.shine * 0.5});
    addStop(sh, 1, {1, 1, 1, 0});
    cairo_set_source(cr, sh);
    // Stops at half the ink height while the gradient runs on to 0.55, so the shine ends in a
    // visible edge at about 0.3 of its strength.
    cairo_rectangle(cr, ink.x - ow, ink.y - ow, ink.w + 2 * ow, ink.h * 0.5 + ow);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);
  }
  // When shine is 0 the glyph path is still current, and cairo_restore would not remove it.
  cairo_new_path(cr);
  cairo_restore(cr);
  g_object_unref(layout);
}

double fitText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, const TextStyle& style) {
  const TextSize size = measureText(text, style);
  // The tighter side decides: a measured size of 1.7 x 1.0 in a 170 x 80 box gives min(100, 80) =
  // 80.
  const double px = std::min(w / size.w, h / size.h);
  drawText(cr, text, x + w / 2, y + h / 2, px, style);
  return px;
}

double fitSizeAmong(std::span<const std::string> group, double w, double h, const TextStyle& style) {
  // Starting at h caps the result there even for strings whose ink is lower than the font size,
  // and an empty group returns h.
  double px = h;
  for (const std::string& c : group) {
    const TextSize size = measureText(c, style);
    px = std::min({px, w / size.w, h / size.h});
  }
  return px;
}

double fitTextAmong(cairo_t* cr, const std::string& text, std::span<const std::string> group, double x, double y,
                    double w, double h, const TextStyle& style) {
  // The size depends on group alone, so captions that share a group and box match. A text wider
  // than its group's members can overflow the box.
  const double px = fitSizeAmong(group, w, h, style);
  drawText(cr, text, x + w / 2, y + h / 2, px, style);
  return px;
}

// Fields not set here, such as the font, keep the defaults of TextStyle.
TextStyle wordStyle(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline) {
  TextStyle s;
  s.top = hex(top);
  s.bottom = hex(bottom);
  s.outline = hex(outline);
  s.outlineWidth = 0.15;
  s.shadowOffset = 0.08;
  s.shadow = hex(0x140A28, 0.6);
  s.shine = 0.4;
  return s;
}

}  // namespace art
