// The end of a run and the way back into one: the restart prompt after an interrupted run (its card, the
// question, YES and NO, the "touch to resume" line), and the result screen (its card, row icons, the seven-day
// gift strip and its plates, the gift, video, share, ranking, option and hint buttons, the share board, the
// life-limit notices, the video reward plate and the desktop share confirmation).
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "catalog.h"
#include "motifs.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

void card(C cr, double w, double h, std::uint32_t top, std::uint32_t bottom, std::uint32_t rim,
          double fillAlpha = 0.95) {
  const double r = w * 0.08;
  drawGlowCard(cr, w, h, r, top, bottom, rim, fillAlpha);
  roundedRectPath(cr, 26, 26, w - 52, h - 52, r * 0.8);
  setColor(cr, hex(0xB9A2FF, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void sparkles(C cr, double w, double h) {
  for (auto [x, y] : {std::pair{0.1, 0.09}, std::pair{0.9, 0.09}, std::pair{0.5, 0.96}}) {
    twinklePath(cr, w * x, h * y, w * 0.03, w * 0.033, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

// Buttons stacked in one place share one caption size: the largest at which the longest caption of the group
// fits the caption box. Each fitted on its own, DAILY GIFT came out larger than VIDEO FOR COINS under it, and YES
// larger than NO.
using CaptionGroup = std::span<const std::string>;
const std::string kResultWideCaptions[] = {"DAILY GIFT", "GIFT TAKEN TODAY", "VIDEO FOR COINS"};
const std::string kRestartCaptions[] = {"YES, PLAY ON", "NO, START OVER"};

// A pill button; `icon` 1 draws a play triangle in a disc before the caption, 2 a circling arrow, 3 a present.
// The caption is drawn at the size its `group` shares.
void pill(C cr, double w, double h, const std::string& caption, std::uint32_t top, std::uint32_t bottom,
          std::uint32_t outline, int icon, CaptionGroup group) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(top), hex(bottom)), hex(outline), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  double x0 = h * 0.5;
  if (icon != 0) {
    x0 = h * 1.05;
    circlePath(cr, h * 0.62, h * 0.5, h * 0.3);
    setColor(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
    setColor(cr, hex(bottom));
    if (icon == 3) {
      // A present: box, lid and ribbon.
      const double cx = h * 0.62, cy = h * 0.52, s = h * 0.17;
      cairo_rectangle(cr, cx - s, cy - s * 0.5, s * 2, s * 1.5);
      cairo_fill(cr);
      cairo_rectangle(cr, cx - s * 1.15, cy - s * 0.95, s * 2.3, s * 0.4);
      cairo_fill(cr);
      setColor(cr, hex(0xFFFFFF));
      cairo_rectangle(cr, cx - s * 0.18, cy - s * 0.95, s * 0.36, s * 1.95);
      cairo_fill(cr);
    } else if (icon == 1) {
      cairo_move_to(cr, h * 0.52, h * 0.34);
      cairo_line_to(cr, h * 0.8, h * 0.5);
      cairo_line_to(cr, h * 0.52, h * 0.66);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, h * 0.07);
      cairo_arc(cr, h * 0.62, h * 0.5, h * 0.17, 0.6, 5.6);
      cairo_stroke(cr);
      cairo_move_to(cr, h * 0.74, h * 0.27);
      cairo_line_to(cr, h * 0.82, h * 0.42);
      cairo_line_to(cr, h * 0.66, h * 0.42);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  fitTextAmong(cr, caption, group, x0, h * 0.2, w - x0 - h * 0.45, h * 0.6, capText(0xFFFFFF, 0xF4F4F4, outline));
}

void drawRestartPanel(C cr, double w, double h) {
  card(cr, w, h, 0x2E2470, 0x140C38, 0x8CC8FF);
  const double hy = h * 0.05, hh = h * 0.15;
  roundedRectPath(cr, w * 0.12, hy, w * 0.76, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(0xFF8FC8), hex(0xC2407A)), hex(0x5A1370), 4);
  gloss(cr, w * 0.34, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  fitText(cr, "WELCOME BACK!", w * 0.18, hy + hh * 0.14, w * 0.64, hh * 0.72, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  sparkles(cr, w, h);
}

void drawRestartAnnounce(C cr, double w, double h) {
  const TextStyle s = capText(0xFFF6C8, 0xFFD77A, 0x3A1C60);
  const std::string lines[] = {"YOUR LAST RUN WAS SAVED.", "PLAY ON FROM THERE?"};  // one size for both lines
  fitTextAmong(cr, lines[0], lines, w * 0.04, h * 0.08, w * 0.92, h * 0.38, s);
  fitTextAmong(cr, lines[1], lines, w * 0.04, h * 0.54, w * 0.92, h * 0.38, s);
}

void drawRestartTouch(C cr, double w, double h) {
  roundedRectPath(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
  fillOutline(cr, hex(0x0E0828, 0.7), hex(0x8CC8FF, 0.8), 3);
  fitText(cr, "TOUCH TO RESUME", w * 0.08, h * 0.16, w * 0.84, h * 0.68, capText(0xFFFFFF, 0xE0F4FF, 0x143C78));
}

// ---- result screen ----

void drawResultCard(C cr, double w, double h) {
  card(cr, w, h, 0x3A2477, 0x1A1040, 0xB38CFF);
  const double hy = h * 0.025, hh = h * 0.075;
  roundedRectPath(cr, w * 0.2, hy, w * 0.6, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(0xFF8FC8), hex(0xC2407A)), hex(0x5A1370), 4);
  gloss(cr, w * 0.36, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  fitText(cr, "RESULT", w * 0.26, hy + hh * 0.14, w * 0.48, hh * 0.72, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
  // Plates behind the score (full width), the best score and the stage (left, the share board sits right).
  auto plate = [&](double y0, double y1, double x1) {
    roundedRectPath(cr, w * 0.06, h * y0, w * (x1 - 0.06), h * (y1 - y0), 18);
    setColor(cr, hex(0x0E0828, 0.55));
    cairo_fill(cr);
  };
  plate(0.115, 0.225, 0.94);
  plate(0.24, 0.315, 0.64);
  plate(0.325, 0.395, 0.64);
  sparkles(cr, w, h * 0.25);
}

void drawScoreIcon(C cr, double w, double h) {
  // A ringed planet with the score star in front.
  const double cx = w * 0.5, cy = h * 0.52, r = w * 0.34;
  cairo_pattern_t* g = sphereGradient(cx, cy, r, hex(0x8F7BFF));
  circlePath(cr, cx, cy, r);
  fillPatternOutline(cr, g, hex(0x2C1A70), 3);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, 0.32);
  cairo_set_line_width(cr, w * 0.06);
  cairo_arc(cr, 0, 0, r * 1.35, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex(0xFFD6F0, 0.9));
  cairo_stroke(cr);
  StarLook look;
  drawCuteStar(cr, w * 0.7, h * 0.3, w * 0.22, look);
}

void drawBestIcon(C cr, double w, double h) {
  // A crown.
  cairo_move_to(cr, w * 0.12, h * 0.78);
  cairo_line_to(cr, w * 0.1, h * 0.3);
  cairo_line_to(cr, w * 0.32, h * 0.52);
  cairo_line_to(cr, w * 0.5, h * 0.18);
  cairo_line_to(cr, w * 0.68, h * 0.52);
  cairo_line_to(cr, w * 0.9, h * 0.3);
  cairo_line_to(cr, w * 0.88, h * 0.78);
  cairo_close_path(cr);
  fillPatternOutline(cr, vGradient(h * 0.18, h * 0.78, hex(0xFFF1A0), hex(0xFFAE2A)), hex(0x8A4A08), 4);
  for (double x : {0.1, 0.5, 0.9}) {
    circlePath(cr, w * x, h * (x == 0.5 ? 0.16 : 0.28), w * 0.06);
    fillOutline(cr, hex(0xFF7FB8), hex(0x8A2A58), 2);
  }
  gloss(cr, w * 0.4, h * 0.45, w * 0.12, h * 0.06, 0.6, -0.1);
}

void drawWord(C cr, double w, double h, const char* word) {
  fitText(cr, word, 2, 2, w - 4, h - 4, capText(0xFFF6C8, 0xFFD77A, 0x3A1C60));
}

// The seven days of the login cycle in bubbles, the last one with a gift.
void drawGiftStrip(C cr, double w, double h) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillOutline(cr, hex(0x0E0828, 0.6), hex(0xB9A2FF, 0.6), 2);
  const double step = w / 7.0;
  for (int d = 0; d < 7; ++d) {
    const double cx = step * (d + 0.5), cy = h * 0.5, r = std::min(step, h) * 0.38;
    circlePath(cr, cx, cy, r);
    fillPatternOutline(cr,
                       vGradient(cy - r, cy + r, hex(d == 6 ? 0xFFE27A : 0xC9B8FF), hex(d == 6 ? 0xFF9A3D : 0x6A4FC8)),
                       hex(0x2C1A70), 2.5);
    fitText(cr, std::to_string(d + 1), cx - r * 0.6, cy - r * 0.62, r * 1.2, r * 1.24,
            capText(0xFFFFFF, 0xF4F4F4, 0x2C1A70));
  }
}

void drawDayMarker(C cr, double w, double h) {
  radialGlow(cr, w / 2, h / 2, w * 0.42, w * 0.5, hex(0xFFF1B0, 0.6));
  circlePath(cr, w / 2, h / 2, w * 0.42);
  setColor(cr, hex(0xFFF1B0));
  cairo_set_line_width(cr, w * 0.08);
  cairo_stroke(cr);
  twinklePath(cr, w * 0.82, h * 0.18, w * 0.12, w * 0.13, 0.22);
  setColor(cr, hex(0xFFFFFF));
  cairo_fill(cr);
}

DrawFn wideButton(const char* caption, bool on, std::uint32_t top, std::uint32_t bottom, std::uint32_t outline,
                  int icon) {
  return [=](C cr, double w, double h) {
    if (on) pill(cr, w, h, caption, top, bottom, outline, icon, kResultWideCaptions);
    else pill(cr, w, h, caption, 0x9A98A8, 0x5E5C6E, 0x34323F, icon, kResultWideCaptions);
  };
}

// The round buttons stand side by side in one row, so their captions share one size: the largest at which the
// longest of them fits the caption box. Each fitted on its own, a short word came out half as large again.
constexpr const char* kRoundCaptions[] = {"SHARE", "RANKING", "OPTIONS", "HINTS"};

TextStyle roundCaptionStyle() { return capText(0xFFFFFF, 0xE0E6F4, 0x2C1A70); }

double roundCaptionPx(double w, double h) {
  double px = h;
  for (const char* c : kRoundCaptions) {
    const TextSize size = measureText(c, roundCaptionStyle());
    px = std::min({px, w / size.w, h / size.h});
  }
  return px;
}

// A round icon button with its caption underneath.
DrawFn roundButton(const char* caption, std::uint32_t top, std::uint32_t bottom, int glyph) {
  return [=](C cr, double w, double h) {
    const double r = w * 0.36, cx = w / 2, cy = r + 6;
    circlePath(cr, cx, cy, r);
    fillPatternOutline(cr, vGradient(cy - r, cy + r, hex(top), hex(bottom)), hex(0x2C1A70), 4);
    gloss(cr, cx - r * 0.3, cy - r * 0.5, r * 0.35, r * 0.16, 0.7, -0.2);
    setColor(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, r * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (glyph == 0) {  // share: a box with an arrow out of it
      cairo_move_to(cr, cx - r * 0.45, cy - r * 0.05);
      cairo_line_to(cr, cx - r * 0.45, cy + r * 0.5);
      cairo_line_to(cr, cx + r * 0.45, cy + r * 0.5);
      cairo_line_to(cr, cx + r * 0.45, cy - r * 0.05);
      cairo_move_to(cr, cx, cy + r * 0.2);
      cairo_line_to(cr, cx, cy - r * 0.58);
      cairo_move_to(cr, cx - r * 0.28, cy - r * 0.32);
      cairo_line_to(cr, cx, cy - r * 0.6);
      cairo_line_to(cr, cx + r * 0.28, cy - r * 0.32);
      cairo_stroke(cr);
    } else if (glyph == 1) {  // ranking: three bars
      cairo_set_line_width(cr, r * 0.22);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      const double base = cy + r * 0.5;
      for (auto [x, t] : {std::pair{-0.38, 0.45}, std::pair{0.0, 0.95}, std::pair{0.38, 0.7}}) {
        cairo_move_to(cr, cx + r * x, base);
        cairo_line_to(cr, cx + r * x, base - r * t);
      }
      cairo_stroke(cr);
    } else if (glyph == 2) {  // options: a cog
      const int teeth = 8;
      for (int i = 0; i < teeth * 2; ++i) {
        const double a = i * M_PI / teeth, rr = (i % 2 == 0) ? r * 0.6 : r * 0.45;
        const double a2 = (i + 1) * M_PI / teeth;
        if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        cairo_line_to(cr, cx + rr * std::cos(a2), cy + rr * std::sin(a2));
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      circlePath(cr, cx, cy, r * 0.2);
      setColor(cr, hex(bottom));
      cairo_fill(cr);
    } else {  // hints: a question mark
      fitText(cr, "?", cx - r * 0.5, cy - r * 0.6, r, r * 1.2, capText(0xFFFFFF, 0xF4F4F4, 0x2C1A70));
    }
    const double boxY = cy + r + 8, boxW = w - 4, boxH = h - (cy + r + 10);
    drawText(cr, caption, w / 2, boxY + boxH / 2, roundCaptionPx(boxW, boxH), roundCaptionStyle());
  };
}

DrawFn giftPlate(int day) {
  return [day](C cr, double w, double h) {
    // Opaque: the plate stands over the result's buttons, whose captions showed through.
    card(cr, w, h, 0xFF9AD0, 0x8A3AA8, 0xFFE27A, 1);
    const std::string head = day == 6 ? "DAY 7: BIG GIFT!" : "DAY " + std::to_string(day + 1) + " GIFT!";
    fitText(cr, head, w * 0.1, h * 0.1, w * 0.8, h * 0.22, capText(0xFFFFFF, 0xFFE3F3, 0x7A1850));
    fitText(cr, "TAP TO CLOSE", w * 0.25, h * 0.8, w * 0.5, h * 0.1, capText(0xFFF6C8, 0xFFD77A, 0x3A1C60));
    // Present box in the middle, narrow enough for the coin and star-piece amounts the game draws either side:
    // a ribbon each way and a bow on the lid.
    const double bx = w * 0.5, by = h * 0.5, bs = h * 0.19;
    const double top = by - bs * 0.6, boxH = bs * 1.4;
    roundedRectPath(cr, bx - bs, top, bs * 2, boxH, 8);
    fillPatternOutline(cr, vGradient(top, top + boxH, hex(0xFFE27A), hex(0xFF9A3D)), hex(0x7A3410), 3);
    setColor(cr, hex(0xC2407A));
    cairo_rectangle(cr, bx - bs * 0.14, top, bs * 0.28, boxH);
    cairo_rectangle(cr, bx - bs, top + boxH * 0.3, bs * 2, bs * 0.26);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
      ellipsePath(cr, bx + side * bs * 0.32, top - bs * 0.16, bs * 0.34, bs * 0.2);
      fillOutline(cr, hex(0xE0569A), hex(0x7A1850), 2.5);
    }
    circlePath(cr, bx, top - bs * 0.1, bs * 0.14);
    fillOutline(cr, hex(0xC2407A), hex(0x7A1850), 2.5);
  };
}

void drawRewardPlate(C cr, double w, double h) {
  card(cr, w, h, 0x7CF0A0, 0x1E7A48, 0xFFE27A, 1);  // opaque, as the gift plates
  fitText(cr, "VIDEO BONUS!", w * 0.1, h * 0.1, w * 0.8, h * 0.22, capText(0xFFFFFF, 0xE8FFF0, 0x0E5A2C));
  fitText(cr, "TAP TO CLOSE", w * 0.25, h * 0.8, w * 0.5, h * 0.1, capText(0xFFF6C8, 0xFFD77A, 0x0E3A1C));
}

void drawRewardRays(C cr, double w, double h) {
  const double cx = w / 2, cy = h / 2;
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, w * 0.5, a - 0.12, a + 0.12);
    cairo_close_path(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.5);
  addStop(g, 0, hex(0xFFF6C8, 0.8));
  addStop(g, 1, hex(0xFFD23A, 0.0));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void drawShareBoard(C cr, double w, double h) {
  // A photo card, slightly warm, with a tape strip.
  roundedRectPath(cr, 6, 6, w - 12, h - 12, 10);
  fillOutline(cr, hex(0xFFF8EE), hex(0xC9A7E8), 3);
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, 10);
  cairo_rotate(cr, -0.06);
  cairo_rectangle(cr, -w * 0.16, -8, w * 0.32, 24);
  setColor(cr, hex(0xFF9AD0, 0.75));
  cairo_fill(cr);
  cairo_restore(cr);
  fitText(cr, "MY RUN", w * 0.2, h * 0.88, w * 0.6, h * 0.09, capText(0xC2407A, 0x8A2A58, 0xFFFFFF));
}

DrawFn limitNotice(int lives) {
  return [lives](C cr, double w, double h) {
    roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    fillPatternOutline(cr, vGradient(0, h, hex(0xFFE27A), hex(0xFF7FB8)), hex(0x7A1850), 4);
    gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
    drawCuteStar(cr, h * 0.55, h * 0.5, h * 0.36, StarLook{});
    fitText(cr, "LIFE LIMIT UP!  MAX " + std::to_string(lives) + " LIVES", h * 1.05, h * 0.2, w - h * 1.5, h * 0.6,
            capText(0xFFFFFF, 0xFFF0D8, 0x7A1850));
  };
}

void drawShareDone(C cr, double w, double h) {
  fitText(cr, "SAVED FOR SHARING - TEXT COPIED", w * 0.02, h * 0.12, w * 0.96, h * 0.76,
          capText(0xFFFFFF, 0xE8FFF0, 0x0E5A2C));
}

}  // namespace

ArtList runendArt() {
  ArtList a = {
      {"ui/restart_panel", 520, 520, drawRestartPanel, kNone, "centred card, sized for 11.5 x 11.5 world units"},
      {"ui/restart_announce", 480, 120, drawRestartAnnounce},
      {"ui/restart_yes", 420, 96,
       [](C cr, double w, double h) {
         pill(cr, w, h, "YES, PLAY ON", 0x7CF0A0, 0x23A85A, 0x0E5A2C, 1, kRestartCaptions);
       }},
      {"ui/restart_no", 420, 96,
       [](C cr, double w, double h) {
         pill(cr, w, h, "NO, START OVER", 0xB9A2FF, 0x6A4FC8, 0x2C1A70, 2, kRestartCaptions);
       }},
      {"ui/restart_touch", 450, 75, drawRestartTouch},
      {"ui/result_card", 504, 760, drawResultCard, kNone, "centred card, sized for 12.6 x 19 world units"},
      {"ui/result_score_icon", 128, 128, drawScoreIcon},
      {"ui/result_best_icon", 128, 128, drawBestIcon},
      {"ui/result_stage_word", 200, 64, [](C cr, double w, double h) { drawWord(cr, w, h, "STAGE"); }},
      {"ui/result_gift_strip", 560, 80, drawGiftStrip},
      {"ui/result_day_marker", 96, 96, drawDayMarker},
      {"ui/result_gift_on", 420, 84, wideButton("DAILY GIFT", true, 0xFF9AD0, 0xC2407A, 0x5A1370, 3)},
      {"ui/result_gift_off", 420, 84, wideButton("GIFT TAKEN TODAY", false, 0, 0, 0, 3)},
      {"ui/result_video_on", 420, 84, wideButton("VIDEO FOR COINS", true, 0x7CF0A0, 0x23A85A, 0x0E5A2C, 1)},
      {"ui/result_video_off", 420, 84, wideButton("VIDEO FOR COINS", false, 0, 0, 0, 1)},
      {"ui/result_share", 128, 150, roundButton("SHARE", 0x8FE0FF, 0x3A7BD0, 0)},
      {"ui/result_rank", 128, 150, roundButton("RANKING", 0xFFE27A, 0xFF9A3D, 1)},
      {"ui/result_option", 128, 150, roundButton("OPTIONS", 0xC9B8FF, 0x6A4FC8, 2)},
      {"ui/result_hints", 128, 150, roundButton("HINTS", 0x7CF0A0, 0x23A85A, 3)},
      {"ui/result_reward_plate", 420, 300, drawRewardPlate},
      {"ui/result_reward_rays", 256, 256, drawRewardRays},
      {"ui/result_share_board", 200, 230, drawShareBoard},
      {"ui/share_done", 420, 40, drawShareDone},
  };
  for (int d = 0; d < 7; ++d) a.emplace_back("ui/result_gift_plate_" + std::to_string(d), 420, 300, giftPlate(d));
  for (int n = 1; n <= 5; ++n) a.emplace_back("ui/result_limit_" + std::to_string(n), 480, 72, limitNotice(5 + n));
  return a;
}

}  // namespace art
