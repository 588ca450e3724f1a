// Menu picking: the ray along +z finds the nearest live collider, and PickModule hands the pointer to it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"

namespace {

using namespace eng;

// ---- ray casts ----

struct RaycastCase {
  const char* what;
  // Runs once for each of the three ways, on a new Engine each time, so it has to build the whole
  // scene by itself.
  std::function<void(Engine&)> build;
  Vec3 origin;
  float maxDistance;
  // Bit n lets layer n through: 1u << 3 takes layer 3 only, ~0u takes every layer.
  unsigned mask;
  const char* expect;  // nullptr: no hit
  float distance;
};

// The object is returned so that a case can disable, scale, deactivate or re-layer it in the same
// expression. A sphere of radius 1 at z = 5 has its near surface at z = 4, which is 14 away from a
// ray starting at z = -10.
GameObject* sphere(Engine& e, const char* name, Vec3 pos, float radius, GameObject* parent = nullptr) {
  GameObject* o = e.createObject(name, parent);
  o->setPosition(pos);
  o->addComponent<SphereCollider>()->radius = radius;
  return o;
}

// size is the full edge length, not the half: depth 2 at z = 1 puts the front face at z = 0, 10
// away from z = -10.
GameObject* box(Engine& e, const char* name, Vec3 pos, Vec3 size) {
  GameObject* o = e.createObject(name);
  o->setPosition(pos);
  o->addComponent<BoxCollider>()->size = size;
  return o;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// The ray starts at z = -10 on the axis unless a case says otherwise.
// clang-format off
const std::vector<RaycastCase> kRaycasts = {
    {"sphere in front of a box",
     [](Engine& e) {
       box(e, "box", {0, 0, 5}, {2, 2, 2});
       sphere(e, "sphere", {0, 0, 1}, 1);
     },
     {0, 0, -10}, kInf, ~0u, "sphere", 10},
    {"box in front of a sphere, created second",
     [](Engine& e) {
       sphere(e, "sphere", {0, 0, 5}, 1);
       box(e, "box", {0, 0, 1}, {2, 2, 2});
     },
     {0, 0, -10}, kInf, ~0u, "box", 10},
    {"a disabled collider is skipped",
     [](Engine& e) {
       sphere(e, "far", {0, 0, 5}, 1);
       sphere(e, "near", {0, 0, 0}, 1)->getComponent<SphereCollider>()->setEnabled(false);
     },
     {0, 0, -10}, kInf, ~0u, "far", 14},
    {"an object under an inactive parent is skipped",
     [](Engine& e) {
       sphere(e, "far", {0, 0, 5}, 1);
       GameObject* parent = e.createObject("parent");
       sphere(e, "near", {0, 0, 0}, 1, parent);
       parent->setActive(false);
     },
     {0, 0, -10}, kInf, ~0u, "far", 14},
    {"an inactive object is skipped even with another live collider on it",
     [](Engine& e) {
       box(e, "far", {0, 0, 5}, {1, 1, 1});
       GameObject* o = sphere(e, "near", {0, 0, 0}, 1);
       // This second collider is not disabled itself, so the skip must come from the object's
       // state and not from one component's.
       o->addComponent<BoxCollider>();
       o->setActive(false);
     },
     {0, 0, -10}, kInf, ~0u, "far", 14.5f},
    {"layers outside the mask are skipped",
     [](Engine& e) {
       sphere(e, "far", {0, 0, 5}, 1)->setLayer(3);
       sphere(e, "near", {0, 0, 0}, 1)->setLayer(5);
     },
     {0, 0, -10}, kInf, 1u << 3, "far", 14},
    {"nothing in the mask",
     [](Engine& e) { sphere(e, "s", {0, 0, 0}, 1)->setLayer(5); }, {0, 0, -10}, kInf, 1u << 4, nullptr, 0},
    {"passing beside a sphere", [](Engine& e) { sphere(e, "s", {1.01f, 0, 0}, 1); }, {0, 0, -10}, kInf, ~0u,
     nullptr, 0},
    {"grazing a sphere off its centre",
     [](Engine& e) { sphere(e, "s", {0.6f, 0, 0}, 1); }, {0, 0, -10}, kInf, ~0u, "s", 9.2f},
    {"the sphere's radius grows with the largest scale axis",
     [](Engine& e) { sphere(e, "s", {1.5f, 0, 0}, 0.5f)->setLocalScale({1, 4, 1}); }, {0, 0, -10}, kInf, ~0u, "s",
     10.f - std::sqrt(2.f * 2.f - 1.5f * 1.5f)},
    {"a box turned 45 degrees reaches its corner out",
     [](Engine& e) { box(e, "b", {0.65f, 0, 0}, {1, 1, 1})->setLocalEuler({0, 0, 45}); }, {0, 0, -10}, kInf, ~0u,
     "b", 9.5f},
    {"the same box unturned is missed", [](Engine& e) { box(e, "b", {0.65f, 0, 0}, {1, 1, 1}); }, {0, 0, -10}, kInf,
     ~0u, nullptr, 0},
    {"a scaled flat panel",
     [](Engine& e) { box(e, "panel", {0, 0, 2}, {1, 1, 0})->setLocalScale({4, 1, 1}); }, {1.9f, 0, -10}, kInf, ~0u,
     "panel", 12},
    {"the box's centre offset counts",
     [](Engine& e) {
       GameObject* o = box(e, "b", {0, 0, 0}, {1, 1, 1});
       // The box now spans x from 2.5 to 3.5, around the ray at x = 3. With the offset ignored it
       // would end at x = 0.5 and be missed.
       o->getComponent<BoxCollider>()->center = {3, 0, 0};
     },
     {3, 0, -10}, kInf, ~0u, "b", 9.5f},
    {"beyond the maximum distance", [](Engine& e) { sphere(e, "s", {0, 0, 5}, 1); }, {0, 0, -10}, 13.9f, ~0u,
     nullptr, 0},
    {"within the maximum distance", [](Engine& e) { sphere(e, "s", {0, 0, 5}, 1); }, {0, 0, -10}, 14.1f, ~0u, "s",
     14},
    {"a ray starting inside a shape does not hit it",
     [](Engine& e) {
       // Both shapes are centred on the ray's origin, so the ray leaves through their far sides.
       // Those exits, at 3 and 2, are nearer than the sphere ahead at 14 and must not count.
       sphere(e, "around", {0, 0, -10}, 3);
       box(e, "boxAround", {0, 0, -10}, {4, 4, 4});
       sphere(e, "ahead", {0, 0, 5}, 1);
     },
     {0, 0, -10}, kInf, ~0u, "ahead", 14},
    {"behind the origin is not hit", [](Engine& e) { sphere(e, "s", {0, 0, -20}, 1); }, {0, 0, -10}, kInf, ~0u,
     nullptr, 0},
    {"equal distances go to the earlier object",
     [](Engine& e) {
       // Both surfaces start at z = -1, so both are 9 away and only the order of the objects
       // decides.
       sphere(e, "first", {0, 0, 0}, 1);
       box(e, "second", {0, 0, 0}, {2, 2, 2});
     },
     {0, 0, -10}, kInf, ~0u, "first", 9},
    {"equal distances go to the earlier object even when its collider came later",
     [](Engine& e) {
       // Created without a collider, which it gets only after the box has its own. Going by the
       // order of collider creation would name "second" here, so ties have to be settled by object
       // order.
       GameObject* first = e.createObject("first");
       box(e, "second", {0, 0, 0}, {2, 2, 2});
       first->addComponent<SphereCollider>()->radius = 1;
     },
     {0, 0, -10}, kInf, ~0u, "first", 9},
};
// clang-format on

class RaycastTest : public ::testing::TestWithParam<RaycastCase> {};

// Each case three ways: no PickModule (the scene is walked), the module there before the colliders (they list
// themselves as they are created), and the module added afterwards (it lists what exists on first use).
TEST_P(RaycastTest, FindsTheNearestLiveCollider) {
  const RaycastCase& c = GetParam();
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE("way " + std::to_string(way));
    Engine e;
    if (way == 1) e.addModule(std::make_unique<PickModule>());
    c.build(e);
    e.frame();
    if (way == 2) e.addModule(std::make_unique<PickModule>());
    // A direction that is not unit length gives the same world distances.
    const RaycastHit hit = Picking::raycast(e, c.origin, {0, 0, 3}, c.maxDistance, c.mask);
    if (!c.expect) {
      // The message is put together only when the check fails, so hit.gameObject is read only when
      // there is a hit.
      EXPECT_FALSE(hit) << "hit " << hit.gameObject->name();
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject->name(), c.expect);
    EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject);
    // The direction passed is 3 long. A distance left in units of that vector would come out as 10
    // / 3 where 10 is expected.
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-4f);
    EXPECT_FLOAT_EQ(hit.point.x, c.origin.x);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest, ::testing::ValuesIn(kRaycasts),
                         [](const ::testing::TestParamInfo<RaycastCase>& info) {
                           // googletest wants unique names made of letters, digits and
                           // underscores. The index keeps two cases apart even if their texts
                           // match; the first one becomes c0_sphere_in_front_of_a_box.
                           std::string n = "c" + std::to_string(info.index) + "_";
                           for (const char* p = info.param.what; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(Raycast, AZeroDirectionOrADestroyedObjectHitsNothing) {
  Engine e;
  GameObject* s = sphere(e, "s", {0, 0, 0}, 1);
  e.frame();
  EXPECT_FALSE(Picking::raycast(e, {0, 0, -10}, {0, 0, 0}));
  // Shows that the sphere can be hit at all, so the miss further down is due to destroy.
  ASSERT_TRUE(Picking::raycast(e, {0, 0, -10}, {0, 0, 1}));
  e.destroy(s);
  EXPECT_FALSE(Picking::raycast(e, {0, 0, -10}, {0, 0, 1})) << "skipped at once, before the end of the frame";
}

TEST(Raycast, ARemovedColliderIsNotHitAndACopyIsListedOnItsOwn) {
  Engine e;
  e.addModule(std::make_unique<PickModule>());
  GameObject* s = sphere(e, "s", {0, 0, 0}, 1);
  GameObject* copy = e.instantiate(*s);
  copy->setPosition({5, 0, 0});
  e.frame();
  ASSERT_TRUE(Picking::raycast(e, {5, 0, -10}, {0, 0, 1}));
  EXPECT_EQ(Picking::raycast(e, {5, 0, -10}, {0, 0, 1}).gameObject, copy);
  e.destroy(s->getComponent<SphereCollider>());
  e.frame();
  EXPECT_FALSE(Picking::raycast(e, {0, 0, -10}, {0, 0, 1})) << "the component went, the object stays";
  e.destroy(copy);
  e.frame();
  EXPECT_FALSE(Picking::raycast(e, {5, 0, -10}, {0, 0, 1}));
  // A collider added afterwards is found where the removed ones were.
  s->addComponent<SphereCollider>()->radius = 1;
  EXPECT_EQ(Picking::raycast(e, {0, 0, -10}, {0, 0, 1}).gameObject, s);
}

// A menu panel's copy is made ahead and reused after it closes: the waiting copy is never hit, and the reused one
// is hit in its template's shape, not in what the old copy was changed to.
TEST(Raycast, AReusedCopysColliderIsListedAgainInItsTemplatesShape) {
  Engine e;
  e.setRecycling(true);  // also in the sanitizer build, where it is off by default
  e.addModule(std::make_unique<PickModule>());
  GameObject* tmpl = e.createTemplate("Button");
  tmpl->addComponent<SphereCollider>()->radius = 1;
  e.reserveCopies(*tmpl, 1);
  e.frame();
  EXPECT_FALSE(Picking::raycast(e, {0, 0, -10}, {0, 0, 1})) << "a waiting copy takes part in nothing";
  GameObject* first = e.instantiate(*tmpl);
  EXPECT_EQ(e.parkedCopies(*tmpl), 0) << "the waiting copy was used";
  ASSERT_EQ(Picking::raycast(e, {0, 0, -10}, {0, 0, 1}).gameObject, first);
  // Must not outlive this use: the copy is parked with radius 3 and has to come out again with the
  // template's 1.
  first->getComponent<SphereCollider>()->radius = 3;  // changed in play
  e.destroy(first);
  e.frame();
  ASSERT_EQ(e.parkedCopies(*tmpl), 1);
  EXPECT_FALSE(Picking::raycast(e, {0, 0, -10}, {0, 0, 1})) << "a parked copy is off the list";
  GameObject* second = e.instantiate(*tmpl, {4, 0, 0});
  // Without reuse the radius check below would pass for any new copy and prove nothing.
  ASSERT_EQ(second, first) << "the parked copy was reused";
  EXPECT_EQ(Picking::raycast(e, {4, 0, -10}, {0, 0, 1}).gameObject, second);
  // x = 6 is 2 away from the centre at x = 4: outside radius 1, inside the old radius 3.
  EXPECT_FALSE(Picking::raycast(e, {6, 0, -10}, {0, 0, 1})) << "the template's radius, not the old copy's";
  e.destroy(second);
  e.frame();
  EXPECT_FALSE(Picking::raycast(e, {4, 0, -10}, {0, 0, 1}));
}

// ---- pointer delivery ----

struct PointerLog : Component {
  ENG_CLONEABLE(PointerLog)
  std::vector<std::string>* log = nullptr;
  std::vector<Vec3>* worlds = nullptr;
  // Called last, after the message is recorded, so a test may destroy the object from here and the
  // entry is still written.
  std::function<void(PointerLog&, const char*)> react;
  void onPointerDown(const PointerEvent& ev) override { add("down", ev); }
  void onPointerDrag(const PointerEvent& ev) override { add("drag", ev); }
  void onPointerUp(const PointerEvent& ev) override { add("up", ev); }

 private:
  void add(const char* kind, const PointerEvent& ev) {
    if (log) log->push_back(gameObject().name() + ":" + kind);
    if (worlds) worlds->push_back(ev.world);
    if (react) react(*this, kind);
  }
};

// Scripted pointer: gives back whatever now holds, for any time asked, until the test changes it.
// Two frames without a change are thus a finger held still.
struct Finger final : PointerSource {
  PointerSample now;
  PointerSample sample(long long) override { return now; }
};

// Scene with a PickModule, a tagged camera and a finger the test moves by hand. Each hold or
// release is one frame: the first held frame makes the press, further ones make drags and the
// release makes the up.
class PickScene : public ::testing::Test {
 protected:
  Engine e;
  Finger finger;
  // Built from e, so e has to be declared above it: members are initialised in declaration order.
  PickModule* pick = e.addModule(std::make_unique<PickModule>());
  Camera* cam = nullptr;
  std::vector<std::string> log;
  std::vector<Vec3> worlds;

  void SetUp() override {
    e.setPointerSource(&finger);
    GameObject* c = e.createObject("Main Camera");
    c->setTag("MainCamera");
    c->setPosition({0, 0, -10});
    cam = c->addComponent<Camera>();
  }
  GameObject* button(const char* name, Vec3 pos, Vec3 size = {2, 2, 0}) {
    GameObject* o = box(e, name, pos, size);
    auto* l = o->addComponent<PointerLog>();
    l->log = &log;
    l->worlds = &worlds;
    return o;
  }
  // Pixel of a world point on the main camera.
  Vec2 px(float x, float y) const { return cam->worldToScreen({x, y, 0}); }
  void hold(Vec2 at) {
    finger.now = {true, at};
    e.frame();
  }
  void release(Vec2 at) {
    finger.now = {false, at};
    e.frame();
  }
};

TEST_F(PickScene, DownDragAndUpGoToTheObjectPressed) {
  button("play", {0, 0, 0});
  button("back", {0, 5, 0});
  e.frame();
  // play covers -1 to 1 on both axes and back covers y from 4 to 6, so the next point, y = 2, is
  // over neither.
  hold(px(0.5f, 0.5f));
  hold(px(0.5f, 2.f));  // drags off the button
  hold(px(0.f, 5.f));   // and over the other one
  // Released over the centre of back, yet play gets the up: the press fixes the receiver until the
  // finger lifts.
  release(px(0.f, 5.f));
  EXPECT_EQ(log, (std::vector<std::string>{"play:down", "play:drag", "play:drag", "play:up"}));
  ASSERT_EQ(worlds.size(), 4u);
  EXPECT_NEAR(worlds[0].x, 0.5f, 1e-3f);
  EXPECT_NEAR(worlds[0].y, 0.5f, 1e-3f);
  EXPECT_NEAR(worlds[3].y, 5.f, 1e-3f);
  EXPECT_EQ(pick->pressed(), nullptr);

  // A press on empty space reaches nobody, and dragging onto a button later does not make it a press.
  log.clear();
  hold(px(4, -6));
  hold(px(0, 0));
  release(px(0, 0));
  EXPECT_TRUE(log.empty());
}

TEST_F(PickScene, TheNearestOfOverlappingButtonsGetsThePress) {
  button("behind", {0, 0, 2}, {4, 4, 0});
  GameObject* front = button("front", {0, 0, -1});
  GameObject* mid = button("disabled in between", {0, 0, 0});
  // At z = 0 this one is nearer than the big button at z = 2. It has to drop out, or the last
  // press would be logged under its name.
  mid->getComponent<BoxCollider>()->setEnabled(false);
  e.frame();
  hold(px(0, 0));
  release(px(0, 0));
  hold(px(1.5f, 1.5f));  // outside the front button, inside the big one behind
  release(px(1.5f, 1.5f));
  front->setActive(false);
  hold(px(0, 0));
  release(px(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"front:down", "front:up", "behind:down", "behind:up", "behind:down",
                                           "behind:up"}));
}

TEST_F(PickScene, EveryComponentOfTheObjectHearsItDisabledOnesToo) {
  GameObject* o = button("b", {0, 0, 0});
  auto* second = o->addComponent<PointerLog>();
  second->log = &log;
  // Disabling the component does not stop pointer messages, so each message is logged twice under
  // the same name.
  second->setEnabled(false);
  e.frame();
  hold(px(0, 0));
  release(px(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:down", "b:up", "b:up"}));
}

TEST_F(PickScene, APressedObjectThatGoesAwayGetsNoMore) {
  GameObject* hidden = button("hidden", {0, 0, 0});
  GameObject* doomed = button("doomed", {0, 5, 0});
  // Destroying itself from its own down message is safe.
  doomed->getComponent<PointerLog>()->react = [](PointerLog& l, const char* kind) {
    // The destroy comes while the down is still being delivered, and no drag or up may follow it.
    if (std::string(kind) == "down") l.engine().destroy(&l.gameObject());
  };
  e.frame();

  hold(px(0, 0));
  hidden->setActive(false);
  hold(px(0, 0));     // no drag while it is inactive
  release(px(0, 0));  // nor the up
  hidden->setActive(true);

  hold(px(0, 5));
  hold(px(0, 5));
  release(px(0, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"hidden:down", "doomed:down"}));
}

TEST_F(PickScene, ANewSceneDropsThePress) {
  // The new box lies under the same pixel as b, so if the finger still held down counted as a new
  // press, pressed() would not be null.
  e.registerScene(1, "next", [](Engine& en) { box(en, "other", {0, 0, 0}, {2, 2, 0}); });
  button("b", {0, 0, 0});
  // Keeps the camera through the load. Without a main camera nothing is picked, and the null below
  // would prove nothing about the scene change.
  e.dontDestroyOnLoad(&cam->gameObject());
  e.frame();
  hold(px(0, 0));
  ASSERT_NE(pick->pressed(), nullptr);
  e.loadScene(1);
  hold(px(0, 0));
  EXPECT_EQ(pick->pressed(), nullptr);
  release(px(0, 0));
  EXPECT_EQ(log, std::vector<std::string>{"b:down"});
}

TEST_F(PickScene, NoMainCameraNoPicking) {
  button("b", {0, 0, 0});
  // Only the tag changes and the camera itself stays, so picking must not fall back on a camera
  // without the main tag.
  cam->gameObject().setTag("Untagged");
  e.frame();
  hold({270, 480});
  release({270, 480});
  EXPECT_TRUE(log.empty());
}

}  // namespace
