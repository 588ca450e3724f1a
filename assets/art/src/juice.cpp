// Look-only pieces of the play screen: the game-over caption and the soft plate behind the "GO UP!" hint.
#include "assets/art/src/catalog.h"
#include "assets/art/src/paint.h"

namespace art {
namespace {

void drawGameOverCaption(cairo_t* cr, double w, double h) {
  // A glowing ribbon with the words on it, in the house caption style.
  radialGlow(cr, w / 2, h / 2, h * 0.1, w * 0.5, hex(0xFF5C8A, 0.35));
  const double bh = h * 0.56, by = (h - bh) / 2;
  roundedRectPath(cr, w * 0.06, by, w * 0.88, bh, bh / 2);
  fillPatternOutline(cr, vGradient(by, by + bh, hex(0x5B2A86, 0.92), hex(0x2A1248, 0.92)), hex(0xFFB8D8), 4);
  gloss(cr, w * 0.3, by + bh * 0.24, w * 0.16, bh * 0.1, 0.5, -0.05);
  fitText(cr, "GAME OVER", w * 0.12, by + bh * 0.1, w * 0.76, bh * 0.8, wordStyle(0xFFF2F8, 0xFF8FB8, 0x4A1238));
  for (auto [x, y] : {std::pair{0.07, 0.22}, std::pair{0.93, 0.78}, std::pair{0.86, 0.16}}) {
    twinklePath(cr, w * x, h * y, h * 0.08, h * 0.09, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

void drawHintPlate(cairo_t* cr, double w, double h) {
  // A dark soft disc: the hint reads over planets and stars alike.
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  addStop(p, 0, hex(0x120828, 0.78));
  addStop(p, 0.55, hex(0x120828, 0.7));
  addStop(p, 1, hex(0x120828, 0));
  cairo_set_source(cr, p);
  circlePath(cr, w / 2, h / 2, w / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

ArtList juiceArt() {
  ArtList list;
  list.push_back({"ui/caption_game_over", 640, 200, drawGameOverCaption, kNone, "ribbon across the middle"});
  list.push_back({"ui/hint_plate", 256, 256, drawHintPlate, kNone, "soft dark disc, transparent at the rim"});
  return list;
}

}  // namespace art
