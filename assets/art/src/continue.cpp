// The continue offer after a game over: its card with the "CONTINUE?" header, the video and coin buttons (each
// usable and greyed out), the "NO THANKS" button, the tip cards, and the captions of the video overlay.
#include <string>
#include <vector>

#include "catalog.h"
#include "motifs.h"
#include "paint.h"

namespace art {
namespace {

using C = cairo_t*;

void drawCard(C cr, double w, double h, std::uint32_t top, std::uint32_t bottom, std::uint32_t rim) {
  const double r = w * 0.08;
  drawGlowCard(cr, w, h, r, top, bottom, rim);
}

void drawContinuePanel(C cr, double w, double h) {
  drawCard(cr, w, h, 0x2E2470, 0x140C38, 0x8CC8FF);
  const double hy = h * 0.04, hh = h * 0.12;
  roundedRectPath(cr, w * 0.14, hy, w * 0.72, hh, hh / 2);
  fillPatternOutline(cr, vGradient(hy, hy + hh, hex(0x8FE0FF), hex(0x3A7BD0)), hex(0x123A70), 4);
  gloss(cr, w * 0.34, hy + hh * 0.3, w * 0.12, hh * 0.12, 0.6, -0.1);
  fitText(cr, "CONTINUE?", w * 0.2, hy + hh * 0.14, w * 0.6, hh * 0.72, capText(0xFFFFFF, 0xE0F4FF, 0x143C78));
  for (auto [x, y] : {std::pair{0.1, 0.08}, std::pair{0.9, 0.08}, std::pair{0.5, 0.97}}) {
    twinklePath(cr, w * x, h * y, w * 0.03, w * 0.033, 0.22);
    setColor(cr, hex(0xFFF1B0));
    cairo_fill(cr);
  }
}

constexpr int kPrices[] = {20, 30, 50};

std::string coinCaption(int price) { return std::to_string(price) + " COINS"; }

// The offer's two ways to continue stand one above the other: one caption size for both (each fitted on its own,
// WATCH A VIDEO came out smaller than 20 COINS). NO THANKS, a smaller button below them, shows its caption as
// tall on the screen as theirs, so the three read as one set.
const std::vector<std::string>& continueCaptions() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> v{"WATCH A VIDEO"};
    for (int p : kPrices) v.push_back(coinCaption(p));
    return v;
  }();
  return c;
}

// The caption box of a pill of height h: right of the icon when it has one.
struct CaptionBox {
  double x, y, w, h;
};
CaptionBox captionBox(double w, double h, bool icon) {
  const double x0 = icon ? h * 1.05 : h * 0.5;
  return {x0, h * 0.2, w - x0 - h * 0.45, h * 0.6};
}

// The offer's buttons as the scene draws them: the two choices 420 x 96 pixels at 1.94 world units tall, NO THANKS
// 360 x 96 at 1.6.
constexpr double kChoiceW = 420, kChoiceH = 96, kChoiceWorldH = 1.94;
constexpr double kNextW = 360, kNextH = 96, kNextWorldH = 1.6;

TextStyle captionStyle(std::uint32_t textOutline) { return capText(0xFFFFFF, 0xF4F4F4, textOutline); }

void drawButton(C cr, double w, double h, const std::string& caption, std::uint32_t top, std::uint32_t bottom,
                std::uint32_t outline, std::uint32_t textOutline, int icon) {
  roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
  fillPatternOutline(cr, vGradient(0, h, hex(top), hex(bottom)), hex(outline), 4);
  gloss(cr, w * 0.3, h * 0.28, w * 0.16, h * 0.1, 0.7, -0.05);
  if (icon == 1) {
    // A play triangle in a disc in front of the caption.
    circlePath(cr, h * 0.62, h * 0.5, h * 0.3);
    setColor(cr, hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
    cairo_move_to(cr, h * 0.52, h * 0.34);
    cairo_line_to(cr, h * 0.8, h * 0.5);
    cairo_line_to(cr, h * 0.52, h * 0.66);
    cairo_close_path(cr);
    setColor(cr, hex(bottom));
    cairo_fill(cr);
  }
  const TextStyle style = captionStyle(textOutline);
  const CaptionBox b = captionBox(w, h, icon != 0);
  if (icon != 0) {
    fitTextAmong(cr, caption, continueCaptions(), b.x, b.y, b.w, b.h, style);
    return;
  }
  // The choices' caption size, in this picture's pixels, unless the caption would not fit its box at it.
  const CaptionBox choice = captionBox(kChoiceW, kChoiceH, true);
  const double choicePx = fitSizeAmong(continueCaptions(), choice.w, choice.h, style);
  const double px = choicePx * (kChoiceWorldH / kChoiceH) / (kNextWorldH / h);
  const std::string one[] = {caption};
  drawText(cr, caption, b.x + b.w / 2, b.y + b.h / 2, std::min(px, fitSizeAmong(one, b.w, b.h, style)), style);
}

DrawFn videoButton(bool on) {
  return [on](C cr, double w, double h) {
    if (on) drawButton(cr, w, h, "WATCH A VIDEO", 0x7CF0A0, 0x23A85A, 0x0E5A2C, 0x0E5A2C, 1);
    else drawButton(cr, w, h, "WATCH A VIDEO", 0x9A98A8, 0x5E5C6E, 0x34323F, 0x34323F, 1);
  };
}

DrawFn coinButton(int price, bool on) {
  return [price, on](C cr, double w, double h) {
    const std::string cap = coinCaption(price);
    if (on) drawButton(cr, w, h, cap, 0xFFE27A, 0xFF9A3D, 0x7A3410, 0x8A3A0A, 2);
    else drawButton(cr, w, h, cap, 0x9A98A8, 0x5E5C6E, 0x34323F, 0x34323F, 2);
    // The game's own coin on the left; greyed out with the button.
    drawCoinFace(cr, h * 0.62, h * 0.5, h * 0.3);
    if (!on) {
      circlePath(cr, h * 0.62, h * 0.5, h * 0.31);
      setColor(cr, hex(0x7A7888, 0.7));
      cairo_fill(cr);
    }
  };
}

void drawNext(C cr, double w, double h) {
  drawButton(cr, w, h, "NO THANKS", 0xB9A2FF, 0x6A4FC8, 0x2C1A70, 0x2C1A70, 0);
}

struct Tip {
  const char* line1;
  const char* line2;
};

const std::vector<Tip>& tips() {
  static const std::vector<Tip> t = {
      {"TIP: HOLD TO SHORTEN", "THE ROPE AND SPIN FASTER"}, {"TIP: LET GO WHILE SWINGING", "UP TO FLY HIGHER"},
      {"TIP: KEEP CLIMBING OR", "METEORS WILL RAIN DOWN"},  {"TIP: CLEAR PLANETS ON ONE", "ROPE FOR A BIG COMBO"},
      {"TIP: SPEND COINS IN THE", "SHOP FOR EXTRA LIVES"},
  };
  return t;
}

DrawFn tipCard(size_t i) {
  return [i](C cr, double w, double h) {
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 22);
    fillOutline(cr, hex(0x0E0828, 0.7), hex(0x8CC8FF, 0.8), 3);
    const TextStyle s = capText(0xFFF6C8, 0xFFD77A, 0x3A1C60);
    // Both lines of a card at one size (each fitted on its own, the longer line came out smaller).
    const std::string lines[] = {tips()[i].line1, tips()[i].line2};
    fitTextAmong(cr, lines[0], lines, w * 0.06, h * 0.14, w * 0.88, h * 0.34, s);
    fitTextAmong(cr, lines[1], lines, w * 0.06, h * 0.52, w * 0.88, h * 0.34, s);
  };
}

// The desktop stand-in of the video service draws these over its overlay.
void drawVideoCaption(C cr, double w, double h) {
  fitText(cr, "SPONSORED VIDEO", w * 0.04, h * 0.1, w * 0.92, h * 0.8, capText(0xFFFFFF, 0xE0E6F4, 0x20243A));
}

void drawVideoClose(C cr, double w, double h) {
  circlePath(cr, w / 2, h / 2, w * 0.44);
  fillOutline(cr, hex(0x2A2C3A, 0.92), hex(0xFFFFFF, 0.9), 3);
  cairo_set_line_width(cr, w * 0.09);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, hex(0xFFFFFF));
  cairo_move_to(cr, w * 0.34, h * 0.34);
  cairo_line_to(cr, w * 0.66, h * 0.66);
  cairo_move_to(cr, w * 0.66, h * 0.34);
  cairo_line_to(cr, w * 0.34, h * 0.66);
  cairo_stroke(cr);
}

}  // namespace

ArtList continueArt() {
  ArtList a = {
      {"ui/continue_panel", 520, 700, drawContinuePanel, kNone, "centred card, sized for 11.5 x 15.5 world units"},
      {"ui/continue_video_on", int(kChoiceW), int(kChoiceH), videoButton(true)},
      {"ui/continue_video_off", int(kChoiceW), int(kChoiceH), videoButton(false)},
      {"ui/continue_next", int(kNextW), int(kNextH), drawNext},
      {"ui/video_caption", 432, 68, drawVideoCaption},
      {"ui/video_close", 64, 64, drawVideoClose},
  };
  for (int p : kPrices) {
    a.emplace_back("ui/continue_coin_" + std::to_string(p) + "_on", int(kChoiceW), int(kChoiceH), coinButton(p, true));
    a.emplace_back("ui/continue_coin_" + std::to_string(p) + "_off", int(kChoiceW), int(kChoiceH),
                   coinButton(p, false));
  }
  for (size_t i = 0; i < tips().size(); ++i)
    a.emplace_back("ui/continue_tip_" + std::to_string(i), 480, 150, tipCard(i));
  return a;
}

}  // namespace art
