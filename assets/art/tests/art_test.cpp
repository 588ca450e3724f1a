#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/art/src/catalog.h"

namespace {

// The opaque part of a rectangle of a rendered image: its bounding box, empty when nothing is drawn there.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The bounding box of the pixels of a rectangle that `keep` accepts (an ARGB word each).
template <class Keep>
Ink boxOf(cairo_surface_t* s, int x0, int y0, int x1, int y1, Keep keep) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  Ink ink{x1, y1, -1, -1};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!keep(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4))) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

Ink inkIn(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
  return boxOf(s, x0, y0, x1, y1, [](std::uint32_t px) { return (px >> 24) >= 128; });
}

const art::ArtEntry* entry(const art::ArtList& all, const std::string& path) {
  for (const art::ArtEntry& e : all)
    if (e.path == path) return &e;
  return nullptr;
}

// The result screen's row of round buttons: the captions under the icons are one size, whatever their length,
// and each stays inside its picture.
TEST(ResultArt, TheRoundButtonsCaptionsShareOneSize) {
  const art::ArtList all = art::allArt();
  struct Caption {
    std::string path;
    Ink ink;
  };
  std::vector<Caption> captions;
  for (const char* path : {"ui/result_share", "ui/result_rank", "ui/result_option", "ui/result_hints"}) {
    const art::ArtEntry* e = entry(all, path);
    ASSERT_NE(e, nullptr) << path;
    cairo_surface_t* s = art::render(*e);
    // The icon is a disc of radius 0.36 w at the top; the caption is everything below its outline.
    const int below = int(e->width * 0.72 + 6 + 4);
    captions.push_back({path, inkIn(s, 0, below, e->width, e->height)});
    cairo_surface_destroy(s);
  }
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.path);
    ASSERT_GT(c.ink.height(), 10) << "a caption is drawn under the icon";
    EXPECT_NEAR(c.ink.height(), captions.front().ink.height(), 1) << "as tall as the SHARE caption";
    EXPECT_GT(c.ink.left, 0) << "not cut at the left edge";
    EXPECT_LT(c.ink.right, 127) << "not cut at the right edge";
  }
  // The longer word is wider at the same size, so the row was not fitted word by word.
  EXPECT_GT(captions[1].ink.width(), captions[0].ink.width());
}

// The result's reward plates stand over its buttons: inside their rim nothing of what lies under them shows.
TEST(ResultArt, TheRewardPlatesAreOpaqueInside) {
  const art::ArtList all = art::allArt();
  std::vector<std::string> plates = {"ui/result_reward_plate"};
  for (int d = 0; d < 7; ++d) plates.push_back("ui/result_gift_plate_" + std::to_string(d));
  for (const std::string& path : plates) {
    SCOPED_TRACE(path);
    const art::ArtEntry* e = entry(all, path);
    ASSERT_NE(e, nullptr);
    cairo_surface_t* s = art::render(*e);
    const Ink clear = boxOf(s, 30, 30, e->width - 30, e->height - 30, [](std::uint32_t px) { return (px >> 24) < 255; });
    EXPECT_LT(clear.right, clear.left) << "a pixel inside the rim lets the screen show through";
    cairo_surface_destroy(s);
  }
}

// The near-white part of a rectangle: the fill of a caption drawn on a coloured button (a pill's gloss and its
// icon's disc, white at part alpha over the colour, stay below the threshold).
Ink whiteIn(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
  return boxOf(s, x0, y0, x1, y1, [](std::uint32_t px) {
    const unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
    return a >= 250 && r >= 240 && g >= 240 && b >= 240;
  });
}

// Pill buttons that stand in one place or one above the other draw their captions at one size, inside the
// caption box right of the icon: the result's gift and video buttons in their usable and greyed looks, the
// restart prompt's YES and NO, the shop's buy and video buttons, the continue offer's video and coin buttons.
TEST(ResultArt, StackedPillButtonsShareOneCaptionSize) {
  const art::ArtList all = art::allArt();
  const std::vector<std::vector<const char*>> groups = {
      {"ui/result_gift_on", "ui/result_gift_off", "ui/result_video_on", "ui/result_video_off"},
      {"ui/restart_yes", "ui/restart_no"},
      {"ui/lifeup_buy_on", "ui/lifeup_buy_off", "ui/lifeup_video_on", "ui/lifeup_video_off"},
      {"ui/continue_video_on", "ui/continue_video_off", "ui/continue_coin_20_on", "ui/continue_coin_30_on",
       "ui/continue_coin_50_off"},
  };
  for (const auto& group : groups) {
    std::vector<Ink> inks;
    for (const char* path : group) {
      SCOPED_TRACE(path);
      const art::ArtEntry* e = entry(all, path);
      ASSERT_NE(e, nullptr);
      cairo_surface_t* s = art::render(*e);
      const int h = e->height, w = e->width;
      const int boxLeft = int(h * 1.05), boxRight = int(w - h * 0.45);
      const Ink ink = whiteIn(s, boxLeft - 4, 6, w - 6, h - 6);
      cairo_surface_destroy(s);
      ASSERT_GT(ink.height(), 10) << "a caption is drawn";
      EXPECT_GE(ink.left, boxLeft - 1) << "clear of the icon";
      EXPECT_LE(ink.right, boxRight + 1) << "inside the caption box";
      if (!inks.empty()) {
        EXPECT_NEAR(ink.height(), inks.front().height(), 1) << "as tall as the caption of " << group.front();
        EXPECT_NEAR(ink.top, inks.front().top, 1) << "on the same line";
      }
      inks.push_back(ink);
    }
  }
}

// The continue offer's three buttons read as one set: NO THANKS, a smaller picture drawn smaller on the screen
// (360 x 96 pixels at 1.6 world units tall, against 420 x 96 at 1.94 for the two choices), shows its caption as
// tall on the screen as theirs.
TEST(ContinueArt, TheOffersCaptionsShareOneSizeOnTheScreen) {
  const art::ArtList all = art::allArt();
  auto captionInk = [&](const char* path, double boxLeft) {
    const art::ArtEntry* e = entry(all, path);
    EXPECT_NE(e, nullptr) << path;
    if (!e) return Ink{};
    cairo_surface_t* s = art::render(*e);
    const Ink ink = whiteIn(s, int(e->height * boxLeft) - 4, 6, e->width - 6, e->height - 6);
    cairo_surface_destroy(s);
    return ink;
  };
  const Ink video = captionInk("ui/continue_video_on", 1.05), next = captionInk("ui/continue_next", 0.5);
  ASSERT_GT(video.height(), 10);
  ASSERT_GT(next.height(), 10);
  const double videoWorld = video.height() * 1.94 / 96, nextWorld = next.height() * 1.6 / 96;
  EXPECT_NEAR(nextWorld, videoWorld, 1.5 * 1.94 / 96) << "NO THANKS " << next.height() << " px, WATCH A VIDEO "
                                                       << video.height() << " px";

}

// The cap height of a line of text: the rows in which at least a sixth as many pixels as in the fullest row are
// text, so that a comma's tail below the line does not count.
template <class Keep>
int capHeightOf(cairo_surface_t* s, int x0, int y0, int x1, int y1, Keep keep) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<int> rows;
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      if (keep(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4))) ++n;
    rows.push_back(n);
  }
  const int most = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
  int first = -1, last = -1;
  for (int i = 0; i < int(rows.size()); ++i)
    if (most > 0 && rows[size_t(i)] * 6 >= most) {
      if (first < 0) first = i;
      last = i;
    }
  return first < 0 ? 0 : last - first + 1;
}

// Pictures with a two-line text draw both lines at one size: each fitted on its own, the longer line came out
// smaller. The rows are the lines' boxes as fractions of the picture's height; the text's fill is white or yellow.
TEST(TwoLineArt, BothLinesOfATextAreOneSize) {
  const art::ArtList all = art::allArt();
  auto yellow = [](std::uint32_t px) {
    return (px >> 24) >= 250 && ((px >> 16) & 255) >= 230 && ((px >> 8) & 255) >= 200 && (px & 255) < 230;
  };
  auto white = [](std::uint32_t px) {
    return (px >> 24) >= 250 && ((px >> 16) & 255) >= 235 && ((px >> 8) & 255) >= 230 && (px & 255) >= 235;
  };
  auto lavender = [](std::uint32_t px) {
    return (px >> 24) >= 250 && ((px >> 16) & 255) >= 205 && ((px >> 8) & 255) >= 190 && (px & 255) >= 240;
  };
  enum Fill { Yellow, White, Lavender };
  struct Case {
    std::string path;
    double top1, bottom1, top2, bottom2;
    Fill fill;
  };
  std::vector<Case> cases = {{"ui/restart_announce", 0.08, 0.46, 0.54, 0.92, Yellow},
                             {"ui/credits_card", 0.655, 0.715, 0.73, 0.79, Lavender}};
  for (int i = 0; i < 5; ++i) cases.push_back({"ui/continue_tip_" + std::to_string(i), 0.14, 0.48, 0.52, 0.86, Yellow});
  for (int i = 1; i <= 8; ++i) cases.push_back({"ui/hint_page_" + std::to_string(i), 0.76, 0.845, 0.86, 0.945, White});
  for (int i = 1; i <= 4; ++i) cases.push_back({"ui/tutorial_hint_" + std::to_string(i), 0.6, 0.7, 0.71, 0.81, White});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const art::ArtEntry* e = entry(all, c.path);
    ASSERT_NE(e, nullptr);
    cairo_surface_t* s = art::render(*e);
    const int h = e->height;
    auto line = [&](double top, double bottom) {
      const int x0 = 8, y0 = int(h * top), x1 = e->width - 8, y1 = int(h * bottom);
      switch (c.fill) {
        case Yellow: return capHeightOf(s, x0, y0, x1, y1, yellow);
        case White: return capHeightOf(s, x0, y0, x1, y1, white);
        case Lavender: return capHeightOf(s, x0, y0, x1, y1, lavender);
      }
      return 0;
    };
    const int first = line(c.top1, c.bottom1), second = line(c.top2, c.bottom2);
    cairo_surface_destroy(s);
    ASSERT_GT(first, 6);
    ASSERT_GT(second, 6);
    EXPECT_NEAR(first, second, 1);
  }
}

}  // namespace
