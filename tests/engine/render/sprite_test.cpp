// Sprites: placement through the transform, flips, draw order, blending, cameras and what is not drawn.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using SpriteTest = RenderScene;

// One placement to check: setup alters a sprite already added to an object at (1, 1), then the
// picture must be red at the inside points and background grey at the outside ones. The points
// nearest an edge keep 0.05 units away from it, 5 pixels at 100 per unit, so rounding at the edge
// cannot decide a result.
struct PlacementCase {
  const char* what;
  std::function<void(GameObject&, SpriteRenderer&)> setup;
  std::vector<Vec2> inside, outside;
};

TEST_F(SpriteTest, CoversExactlyItsTransformedRectangle) {
  const std::vector<PlacementCase> cases = {
      {"unit square at (1,1)",
       [](GameObject&, SpriteRenderer&) {},
       {{0.55f, 0.55f}, {1.45f, 1.45f}, {1, 1}},
       {{0.45f, 1}, {1.55f, 1}, {1, 0.45f}, {1, 1.55f}}},
      {"size 2x0.5",
       [](GameObject&, SpriteRenderer& s) {
         // Centred on (1, 1) this covers x 0..2 and y 0.75..1.25, so 0.05 is inside and 0.7 below
         // it is outside.
         s.size = {2, 0.5f};
       },
       {{0.05f, 1}, {1.95f, 1}},
       {{1, 1.3f}, {1, 0.7f}, {-0.05f, 1}}},
      {"object scale 3x1",
       [](GameObject& o, SpriteRenderer&) {
         // The object's scale multiplies the sprite's own size: 1 unit becomes 3, covering x
         // -0.5..2.5, while y stays 0.5..1.5.
         o.setLocalScale({3, 1, 1});
       },
       {{-0.45f, 1}, {2.45f, 1}},
       {{1, 1.55f}, {-0.55f, 1}}},
      {"quarter turn of a 2x0.5 sprite",
       [](GameObject& o, SpriteRenderer& s) {
         s.size = {2, 0.5f};
         // The turn swaps the extents: the sprite now covers x 0.75..1.25 and y 0..2.
         o.setLocalEuler({0, 0, 90});
       },
       {{1, 0.05f}, {1, 1.95f}},
       {{0.3f, 1}, {1.7f, 1}}},
      {"pivot at the bottom-left",
       [](GameObject&, SpriteRenderer& s) {
         // The pivot is the point of the sprite that sits on the object's position. With (0, 0)
         // the square grows right and up from (1, 1) to (2, 2) instead of lying round it.
         s.pivot = {0, 0};
       },
       {{1.05f, 1.05f}, {1.95f, 1.95f}},
       {{0.95f, 1.5f}, {1.5f, 0.95f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = object("s", {1, 1, 0});
    auto* s = o->addComponent<SpriteRenderer>("tex/red");
    c.setup(*o, *s);
    frames();
    for (Vec2 p : c.inside) EXPECT_TRUE(near(at(p), kRed)) << "inside at " << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_TRUE(near(at(p), kGrey)) << "outside at " << p.x << "," << p.y;
    // Each case starts with an empty scene, otherwise this sprite would still cover points the
    // next case expects to be grey.
    engine.destroy(o);
  }
}

TEST_F(SpriteTest, ParentTransformCarriesTheSprite) {
  GameObject* parent = object("parent", {2, 0, 0});
  parent->setLocalScale({2, 2, 1});
  parent->setLocalEuler({0, 0, 90});
  GameObject* child = engine.createObject("child", parent);
  child->setLocalPosition({1, 0, 0});  // parent's local x points up after the turn: world (2, 2)
  child->addComponent<SpriteRenderer>("tex/green", Vec2{0.5f, 0.5f});  // 1x1 world after the parent's scale
  frames();
  EXPECT_TRUE(near(at({2, 2}), kGreen));
  // The doubled sprite covers 1.5..2.5 on both axes. Had the parent's scale moved the child but
  // not enlarged it, the edge would lie at 2.25 and this point would be grey.
  EXPECT_TRUE(near(at({2.4f, 2.4f}), kGreen));
  EXPECT_TRUE(near(at({2.6f, 2}), kGrey));
  EXPECT_TRUE(near(at({1.4f, 2}), kGrey));
  EXPECT_TRUE(near(at({2, 0}), kGrey));  // where the parent is: nothing drawn there
}

// Quarters of the picture: top-left red, top-right blue, bottom-left green, bottom-right white.
TEST_F(SpriteTest, FlipsMirroringAndTurnsPlaceTheQuarters) {
  root.writePng("tex/quarters", 64, 64,
                [](int x, int y) { return y < 32 ? (x < 32 ? kRed : kBlue) : (x < 32 ? kGreen : kWhite); });
  // The four colours are what the picture shows in each quarter after the flips, scale and turn,
  // not where they lie in the texture.
  struct Case {
    const char* what;
    bool flipX, flipY;
    Vec3 scale;
    float turn;
    Rgba8 tl, tr, bl, br;
  };
  const Case cases[] = {
      {"plain", false, false, {1, 1, 1}, 0, kRed, kBlue, kGreen, kWhite},
      {"flipX", true, false, {1, 1, 1}, 0, kBlue, kRed, kWhite, kGreen},
      {"flipY", false, true, {1, 1, 1}, 0, kGreen, kWhite, kRed, kBlue},
      {"negative x scale", false, false, {-1, 1, 1}, 0, kBlue, kRed, kWhite, kGreen},
      {"negative y scale", false, false, {1, -1, 1}, 0, kGreen, kWhite, kRed, kBlue},
      {"flipX and negative x scale cancel", true, false, {-1, 1, 1}, 0, kRed, kBlue, kGreen, kWhite},
      {"half turn", false, false, {1, 1, 1}, 180, kWhite, kGreen, kBlue, kRed},
      {"quarter turn anticlockwise", false, false, {1, 1, 1}, 90, kBlue, kWhite, kRed, kGreen},
      {"mirrored and turned", false, false, {-1, 1, 1}, 90, kRed, kGreen, kBlue, kWhite},
  };
  // One sprite serves all the cases, so the loop must set both flips, the scale and the turn each
  // time; a value left out would carry over from the case before.
  GameObject* o = object("s", {0, 0, 0});
  auto* s = o->addComponent<SpriteRenderer>("tex/quarters", Vec2{2, 2});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s->flipX = c.flipX;
    s->flipY = c.flipY;
    o->setLocalScale(c.scale);
    // Scale applies before the turn. In the last case mirroring gives blue, red over white, green,
    // and the quarter turn makes that red, green over blue, white. Turning first would put white
    // at the top left.
    o->setLocalEuler({0, 0, c.turn});
    frames();
    EXPECT_TRUE(near(at({-0.5f, 0.5f}), c.tl));
    EXPECT_TRUE(near(at({0.5f, 0.5f}), c.tr));
    EXPECT_TRUE(near(at({-0.5f, -0.5f}), c.bl));
    EXPECT_TRUE(near(at({0.5f, -0.5f}), c.br));
  }
}

TEST_F(SpriteTest, DrawOrderFollowsDepthThenSortingOrderThenCreation) {
  struct Case {
    const char* what;
    float zRed, zGreen;
    int orderRed, orderGreen;
    bool redFirst;  // created first
    Rgba8 onTop;
  };
  const Case cases[] = {
      {"nearer green on top, created last", 0, -1, 0, 0, true, kGreen},
      {"nearer green on top, created first", 0, -1, 0, 0, false, kGreen},
      {"nearer red on top despite lower sorting order", -1, 0, -5, 5, true, kRed},
      {"same depth: later created on top", 0, 0, 0, 0, true, kGreen},
      {"same depth: later created on top (other way)", 0, 0, 0, 0, false, kRed},
      {"same depth: higher sorting order wins over creation", 0, 0, 3, 0, true, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared ahead of the branches because the order of the two sprite() calls is itself under
    // test: it settles ties in depth and sorting order.
    SpriteRenderer *red = nullptr, *green = nullptr;
    if (c.redFirst) {
      red = sprite("red", "tex/red", {0, 0, c.zRed});
      green = sprite("green", "tex/green", {0.5f, 0, c.zGreen});
    } else {
      green = sprite("green", "tex/green", {0.5f, 0, c.zGreen});
      red = sprite("red", "tex/red", {0, 0, c.zRed});
    }
    red->sortingOrder = c.orderRed;
    green->sortingOrder = c.orderGreen;
    frames();
    EXPECT_TRUE(near(at({0.25f, 0}), c.onTop));  // the overlap
    // Green sits half a unit to the right, so this point belongs to red alone and 0.75 to green
    // alone. They prove both sprites were drawn, whichever wins the overlap.
    EXPECT_TRUE(near(at({-0.25f, 0}), kRed));
    EXPECT_TRUE(near(at({0.75f, 0}), kGreen));
    // A green left over from the first case, at z -1 with order 0, would cover the third case's
    // red, which has the same depth but order -5.
    engine.destroy(&red->gameObject());
    engine.destroy(&green->gameObject());
  }
}

TEST_F(SpriteTest, AlphaBlendsOverWhatIsBehind) {
  root.writeSolid("tex/half_alpha", {255, 255, 255, 128});
  // The backdrop lies at z 1, behind the others, and spans -2..2, so each of the three sprites
  // blends over pure blue and none overlaps another.
  sprite("blue", "tex/blue", {0, 0, 1}, {4, 4});
  sprite("tinted", "tex/white", {-1, 0, 0})->color = {1, 0, 0, 0.5f};
  sprite("texture alpha", "tex/half_alpha", {1, 0, 0})->color = {0, 1, 0, 1};
  // Texture alpha and tint alpha multiply: 128/255 * 0.5 is about 0.25, so red and green rise to
  // 64 while blue stays 255.
  sprite("both", "tex/half_alpha", {0, 1.5f, 0})->color = {1, 1, 1, 0.5f};
  frames();
  EXPECT_TRUE(near(at({-1, 0}), {128, 0, 127, 255}));
  EXPECT_TRUE(near(at({1, 0}), {0, 128, 127, 255}));
  EXPECT_TRUE(near(at({0, 1.5f}), {64, 64, 255, 255}));  // a quarter of white over blue
}

TEST_F(SpriteTest, ColourTintMultipliesTheTexture) {
  // White texels make the product equal the tint itself, so the expected colour is simply 200,
  // 100, 50.
  sprite("s", "tex/white", {0, 0, 0})->color = Color::rgba8(200, 100, 50);
  frames();
  EXPECT_TRUE(near(at({0, 0}), {200, 100, 50, 255}));
}

TEST_F(SpriteTest, OnlyActiveEnabledVisibleSceneSpritesDraw) {
  struct Case {
    const char* what;
    std::function<void(GameObject&, SpriteRenderer&)> hide;
  };
  const Case cases[] = {
      {"object inactive", [](GameObject& o, SpriteRenderer&) { o.setActive(false); }},
      {"renderer disabled", [](GameObject&, SpriteRenderer& s) { s.setEnabled(false); }},
      {"renderer not visible", [](GameObject&, SpriteRenderer& s) { s.visible = false; }},
      {"parent inactive",
       [this](GameObject& o, SpriteRenderer&) {
         GameObject* p = engine.createObject("parent");
         o.setParent(p, true);
         // Only the parent is switched off; the sprite's object keeps its own active flag and must
         // vanish through its ancestor.
         p->setActive(false);
       }},
      {"object destroyed this frame", [this](GameObject& o, SpriteRenderer&) { engine.destroy(&o); }},
      {"fully transparent", [](GameObject&, SpriteRenderer& s) { s.color.a = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = object("s", {0, 0, 0});
    auto* s = o->addComponent<SpriteRenderer>("tex/red");
    frames();
    // Seeing red first proves that the grey found later comes from hide and not from a sprite that
    // never drew.
    ASSERT_TRUE(near(at({0, 0}), kRed));
    c.hide(*o, *s);
    // Taken after hide because the inactive-parent case gives the object a new root, and that
    // parent has to be cleaned up too.
    Ref<GameObject> top = o->root();  // weak: the destroyed case frees the object during the frame
    frames();
    EXPECT_TRUE(near(at({0, 0}), kGrey));
    engine.destroy(top.get());
    frames();
  }
}

TEST_F(SpriteTest, TemplatesDrawOnlyThroughTheirCopies) {
  GameObject* tpl = engine.createTemplate("Coin");
  tpl->addComponent<SpriteRenderer>("tex/green");
  frames();
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  engine.instantiate(*tpl, Vec3{1, 0, 0});
  frames();
  // Making a copy must not wake the template itself, so the origin stays grey.
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  EXPECT_TRUE(near(at({1, 0}), kGreen));
}

TEST_F(SpriteTest, MissingTextureDrawsNothingAndWarnsOncePerPath) {
  sprite("a", "sprite/NoSuchThing", {0, 0, 0});
  sprite("b", "sprite/NoSuchThing", {1, 0, 0});
  sprite("c", "tex/red", {-1, 0, 0});
  ::testing::internal::CaptureStderr();
  // Two sprites over three frames meet the missing path six times, yet one warning is expected.
  frames(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  EXPECT_TRUE(near(at({1, 0}), kGrey));
  EXPECT_TRUE(near(at({-1, 0}), kRed));
  size_t count = 0;
  // Counts mentions of the name, so the single warning may name the path only once. Searching on
  // from p + 1 keeps the same match from being found again.
  for (size_t p = err.find("NoSuchThing"); p != std::string::npos; p = err.find("NoSuchThing", p + 1)) ++count;
  EXPECT_EQ(count, 1u) << err;
}

// Two cameras: the scene camera sees layer 0, the UI camera (drawn later) sees layer 5 only.
TEST_F(SpriteTest, CamerasDrawByDepthAndCullByLayer) {
  cam->cullingMask = 1u << 0;
  // Standing at x 100, this camera shows world (100, 0) at the picture's centre, where the scene
  // camera shows (0, 0). That is why the button and the red sprite overlap.
  GameObject* uiObj = object("UI Camera", {100, 0, -10});
  auto* ui = uiObj->addComponent<Camera>();
  ui->orthographicSize = 4.8f;
  ui->depth = 1;
  ui->cullingMask = 1u << 5;
  // Without this the later camera would wipe the world's picture, and the red beside the button
  // would be lost.
  ui->clearColor = false;

  sprite("world", "tex/red", {0, 0, 0}, {2, 2});
  SpriteRenderer* button = sprite("button", "tex/green", {100, 0, 50});  // far behind, but the UI camera is on top
  button->gameObject().setLayer(5);
  // At z -5 it is nearer than the other sprites, so only the layer masks can keep it out of the
  // picture.
  SpriteRenderer* hidden = sprite("layer 3", "tex/blue", {-2, 0, -5});
  hidden->gameObject().setLayer(3);
  SpriteRenderer* uiOnly = sprite("ui seen by world camera?", "tex/blue", {2, 0, 0});
  uiOnly->gameObject().setLayer(5);  // at (2,0) the UI camera looks at x = 102: nothing there
  frames();
  EXPECT_TRUE(near(at({0, 0}), kGreen));  // the UI camera's sprite over the world's
  EXPECT_TRUE(near(at({-0.8f, 0}), kRed));
  EXPECT_TRUE(near(at({-2, 0}), kGrey));  // no camera draws layer 3
  EXPECT_TRUE(near(at({2, 0}), kGrey));   // the world camera skips layer 5

  ui->setEnabled(false);
  frames();
  EXPECT_TRUE(near(at({0, 0}), kRed));

  // Depth, not creation, decides which camera draws last.
  ui->setEnabled(true);
  // The UI camera now draws first, and the button is lost when the world camera clears and draws
  // only layer 0.
  ui->depth = -1;
  frames();
  EXPECT_TRUE(near(at({0, 0}), kRed));  // the world camera clears over it
}

}  // namespace
}  // namespace eng::test
