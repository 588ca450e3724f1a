// What --timing reports of a window run: the boot scene's pictures do not count, a step shown with others
// after a slow frame is a missed frame.
#include <gtest/gtest.h>

#include "app/frame_times.h"

namespace {

TEST(FrameTimes, CountsFromTheGamesFirstPictureAndMissedSteps) {
  app::FrameTimes t;
  t.shown(0.50, 1, false);  // the boot scene
  EXPECT_FALSE(t.any());
  t.shown(1.00, 1, true);
  for (int i = 1; i <= 9; ++i) t.shown(1.00 + i / 60.0, 1, true);
  t.shown(1.00 + 12 / 60.0, 3, true);  // a slow frame: two steps were never shown
  ASSERT_TRUE(t.any());
  EXPECT_DOUBLE_EQ(t.firstAt(), 1.00);
  EXPECT_EQ(t.shownCount(), 11);
  EXPECT_EQ(t.missed(), 2);
  EXPECT_NEAR(t.interval(0.5), 1 / 60.0, 1e-9);
  EXPECT_NEAR(t.interval(1.0), 3 / 60.0, 1e-9);
}

}  // namespace
