// A copy of a template made from a removed copy's memory draws as a new copy would: in its template's look, and
// above renderers made before it at the same depth, wherever the old copy stood in the creation order.
#include <gtest/gtest.h>

#include "render_test_util.h"

namespace eng::test {
namespace {

using ReusedCopyTest = RenderScene;

TEST_F(ReusedCopyTest, DrawsInItsTemplatesLookAndAboveWhatWasMadeBeforeIt) {
  engine.setRecycling(true);  // also in the sanitizer build, where it is off by default
  GameObject* tpl = engine.createTemplate("Star");
  tpl->addComponent<SpriteRenderer>("tex/red");
  GameObject* first = engine.instantiate(*tpl, Vec3{0, 0, 0});
  first->getComponent<SpriteRenderer>()->color = Color::rgba8(0, 0, 255);  // changed in play
  frames();
  engine.destroy(first);
  frames();
  ASSERT_EQ(engine.parkedCopies(*tpl), 1);
  sprite("green", "tex/green", {0.5f, 0, 0});
  GameObject* second = engine.instantiate(*tpl, Vec3{0, 0, 0});
  ASSERT_EQ(second, first);
  frames();
  EXPECT_TRUE(near(at({-0.25f, 0}), kRed));
  EXPECT_TRUE(near(at({0.25f, 0}), kRed));  // the overlap: the newer copy on top
  EXPECT_TRUE(near(at({0.75f, 0}), kGreen));
}

}  // namespace
}  // namespace eng::test
