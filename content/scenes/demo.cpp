/*
 * Builds a small playable swing: the player's body hangs on a distance joint from a kinematic
 * anchor, and a tap moves the anchor and measures the rope anew. SwingDemo has the control: it
 * reads the pointer, or a script until the first tap, and puts the player back once it leaves the
 * view. The joint is the shared state, as RopeView reads its two ends to draw the rope and turn
 * the character. Swinger and StarGate answer physics callbacks with particles, sounds and
 * animation. buildDemoScene creates the objects in order of need, since later components are
 * handed pointers to earlier ones.
 */
#include "content/scenes/demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/blinker.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace content {
namespace {

using namespace eng;

// Set on the player and compared in StarGate, so that the planets or the anchor can't catch the
// star.
constexpr const char* kPlayerTag = "Player";
// Screen 14 x 24.9 world units; the sky quads cover it.
constexpr float kViewW = 14.f, kViewH = 7.f * 16.f / 9.f * 2.f;

// Null when the engine has no audio service; the callers pass the result straight on to their
// audio source.
ClipRef clip(Engine& e, const char* path) {
  Audio* a = e.service<Audio>();
  return a ? a->loadClip(path) : nullptr;
}

// Scrolls a sky layer by moving its texture, not the quad.
class ScrollingSky final : public Component {
 public:
  ENG_CLONEABLE(ScrollingSky)
  Vec2 speed{};  // texture repeats per second
  void update() override {
    if (auto* m = gameObject().getComponent<MeshRenderer>()) {
      Vec2& o = m->material.mainTextureOffset;
      o = o + speed * engine().time().deltaTime;
      // Floor works for both directions: 1.25 becomes 0.25, and -0.25 becomes 0.75 because its
      // floor is -1.
      o.x -= std::floor(o.x);  // keep it small: float UVs lose precision far from 0
      o.y -= std::floor(o.y);
    }
  }
};

// Draws the rope between the joint's two anchors and turns the character to hang from it.
class RopeView final : public Component {
 public:
  ENG_CLONEABLE(RopeView)
  Ref<DistanceJoint2D> joint;
  Ref<GameObject> character;
  // Done in the late pass because SwingDemo moves the anchor and the player in update.
  void lateUpdate() override {
    DistanceJoint2D* j = joint.get();
    auto* line = gameObject().getComponent<LineRenderer>();
    if (!j || !line) return;
    // a is the end at the anchor, b the end at the player; the turn below depends on this order.
    const Vec2 a = j->worldConnectedAnchor(), b = j->worldAnchor();
    line->setPositions({{a.x, a.y, 0}, {b.x, b.y, 0}});
    if (GameObject* c = character.get()) {
      const Vec2 d = b - a;
      // The +90 makes hanging straight down the upright pose: d = (0, -1) gives -90 + 90 = 0
      // degrees, while a player level with the anchor on its right, d = (4, 0), gives 90. When the
      // two ends nearly meet there is no usable direction, so the last turn stays.
      if (d.length() > 1e-3f) c->setEuler({0, 0, std::atan2(d.y, d.x) * 57.29578f + 90.f});
    }
  }
};

// The player: poses from its speed, a blink and a puff when it bumps into something.
class Swinger final : public Component {
 public:
  ENG_CLONEABLE(Swinger)
  Ref<ParticleSystem> puff;
  // Sets the flag every frame; the Animator's two bool transitions on "fast" then switch between
  // Swing and Spin around a speed of 7.
  void update() override {
    auto* rb = gameObject().getComponent<Rigidbody2D>();
    auto* anim = gameObject().getComponentInChildren<Animator>();
    if (rb && anim) anim->setBool("fast", rb->velocity().length() > 7.f);
  }
  void onContactBegin(const Collision2D& c) override {
    if (auto* b = gameObject().getComponent<Blinker>()) b->blink(0.6f, 0.08f);
    if (auto* anim = gameObject().getComponentInChildren<Animator>()) anim->setTrigger("hit");
    // Not every contact carries a point; without one the blink, pose and sound still happen but
    // the puff has no place to go.
    if (ParticleSystem* p = puff.get(); p && c.hasPoint) {
      p->gameObject().setPosition({c.point.x, c.point.y, -2});
      p->emit(14);
    }
    if (auto* s = gameObject().getComponent<AudioSource>()) s->playOneShot(clip(engine(), "sound/se005_collision01"));
  }
};

// A star on a trigger: touching it bursts it, then it shows up again elsewhere.
class StarGate final : public Component {
 public:
  ENG_CLONEABLE(StarGate)
  Ref<ParticleSystem> burst;
  // The first spot equals the star's position in buildDemoScene. As next_ starts at 0, the first
  // catch brings the star back at the second spot.
  std::array<Vec2, 5> spots{{{-2.2f, 2.9f}, {-3.2f, 3.4f}, {3.4f, 2.8f}, {-1.5f, -0.5f}, {2.f, 1.2f}}};

  void update() override {
    // hiddenFor_ is the whole state: above 0 the star is caught and counting down, otherwise it is
    // showing and nothing needs doing here.
    if (hiddenFor_ <= 0) return;
    hiddenFor_ -= engine().time().deltaTime;
    auto* sprite = gameObject().getComponent<SpriteRenderer>();
    if (hiddenFor_ <= 0) {
      // Steps through the spots in turn, from index 4 back to 0. The star is moved before its
      // collider is enabled, so it can't be caught at the old place.
      next_ = (next_ + 1) % spots.size();
      gameObject().setPosition({spots[next_].x, spots[next_].y, 0});
      if (sprite) sprite->color.a = 1;
      if (auto* c = gameObject().getComponent<Collider2D>()) c->setEnabled(true);
    }
  }
  void lateUpdate() override {
    // A slow spin and pulse so it reads as something to catch.
    const float t = float(engine().time().time);
    // One turn takes 9 seconds (360 / 40); the scale below swings between 0.92 and 1.08.
    gameObject().setLocalEuler({0, 0, t * 40.f});
    const float s = 1.f + 0.08f * std::sin(t * 5.f);
    gameObject().setLocalScale({s, s, 1});
  }
  // Uses the stay callback, so a player who is already inside the star when it reappears still
  // catches it. The hiddenFor_ test limits this to one catch per showing.
  void onTriggerStay(Collider2D& other) override {
    if (hiddenFor_ > 0 || other.gameObject().tag() != kPlayerTag) return;
    if (ParticleSystem* p = burst.get()) {
      const Vec3 at = gameObject().position();
      p->gameObject().setPosition({at.x, at.y, -2});
      p->emit(40);
    }
    if (auto* s = gameObject().getComponent<AudioSource>()) s->playOneShot(clip(engine(), "sound/se007_item01"));
    // Only the alpha drops to 0. The object stays active because its own update has to count the
    // hidden time down.
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->color.a = 0;
    // Disabled, the trigger ends the overlap at once and takes part in nothing until it is back.
    if (auto* c = gameObject().getComponent<Collider2D>()) c->setEnabled(false);
    hiddenFor_ = 0.6f;
    ++caught;
  }
  int caught = 0;

 private:
  float hiddenFor_ = 0;
  size_t next_ = 0;
};

// A tap re-anchors the rope at the touched world point. Until the first tap a short script plays the taps, so
// a headless run shows the swing moving.
class SwingDemo final : public Component {
 public:
  ENG_CLONEABLE(SwingDemo)
  Ref<GameObject> anchor;
  Ref<GameObject> player;
  Ref<DistanceJoint2D> rope;
  // Limits for the rope length that reanchor takes from the player's present distance.
  float minLength = 1.5f, maxLength = 8.f;

  void update() override {
    const Pointer& p = engine().pointer();
    auto* pick = engine().service<PickModule>();
    // A press that the picker gave to a button must not also move the anchor; without this test, a
    // tap on the reset button would re-anchor the rope.
    const bool onButton = pick && pick->pressed();
    if (p.down && !onButton) {
      if (Camera* cam = Camera::main(engine())) {
        // Ends the script for good: nothing sets this back, not even reset.
        userTapped_ = true;
        const Vec3 w = cam->screenToWorld(p.position);
        reanchor({w.x, w.y});
      }
    }
    if (!userTapped_) {
      script_ += engine().time().deltaTime;
      static constexpr std::array<std::pair<float, Vec2>, 4> kScript{
          {{1.25f, {-2.5f, 6.5f}}, {2.6f, {3.f, 7.f}}, {4.1f, {-1.f, 5.5f}}, {5.6f, {0.f, 6.f}}}};
      // The size test comes first, as step_ goes one past the last entry after the fourth tap. It
      // then stays there until the clock passes 7 seconds and the script starts over, so the first
      // tap comes again 1.25 seconds later.
      if (step_ < kScript.size() && script_ >= kScript[step_].first) reanchor(kScript[step_++].second);
      if (step_ == kScript.size() && script_ > 7.f) {
        script_ = 0;
        step_ = 0;
      }
    }
    keepInView();
  }

  void reanchor(Vec2 at) {
    GameObject* a = anchor.get();
    GameObject* pl = player.get();
    DistanceJoint2D* j = rope.get();
    if (!a || !pl || !j) return;
    // Keeps the anchor inside the picture, whose half-size is 7 by about 12.44. This comes before
    // the distance is measured, so the rope fits the place really used.
    at.x = std::clamp(at.x, -6.5f, 6.5f);
    at.y = std::clamp(at.y, -10.f, 11.f);
    a->setPosition({at.x, at.y, a->position().z});
    // The rope takes the present distance, so the swing carries on instead of being yanked.
    const Vec3 pp = pl->position();
    // From (4, 6) to an anchor at (-2.5, 6.5) the rope becomes about 6.52. A player 10 away gets 8
    // and is pulled in; one closer than 1.5 gets 1.5.
    j->setDistance(std::clamp(std::hypot(pp.x - at.x, pp.y - at.y), minLength, maxLength));
    if (auto* b = a->getComponent<Blinker>()) b->blink(0.25f, 0.05f);
    if (auto* s = getComponent<AudioSource>()) s->playOneShot(clip(engine(), "sound/se004_swing01"), 0.8f);
  }

  // Thrown off the screen: back under the anchor, at rest.
  void reset() {
    GameObject* a = anchor.get();
    GameObject* pl = player.get();
    if (!a || !pl) return;
    const Vec3 at = a->position();
    if (DistanceJoint2D* j = rope.get()) j->setDistance(3.f);
    // Level with the anchor and 3 to its right, which matches the rope length just set, so the
    // joint has nothing to correct and gravity starts a new swing.
    pl->setPosition({at.x + 3.f, at.y, pl->position().z});
    if (auto* rb = pl->getComponent<Rigidbody2D>()) rb->setVelocity({0, 0});
    // Without this the trail would draw a streak from the old place to the new one.
    if (auto* t = pl->getComponentInChildren<TrailRenderer>()) t->clear();
  }

 private:
  void keepInView() {
    GameObject* pl = player.get();
    if (!pl) return;
    const Vec3 p = pl->position();
    // One unit of margin past each edge, so x beyond 8 or y beyond about 13.44 counts as lost and
    // a swing just over the border goes on.
    if (std::fabs(p.x) > kViewW * 0.5f + 1.f || std::fabs(p.y) > kViewH * 0.5f + 1.f) reset();
  }
  bool userTapped_ = false;
  float script_ = 0;
  size_t step_ = 0;
};

// The button in the corner: picked by its 3D box, it puts the swing back.
class ResetButton final : public Component {
 public:
  ENG_CLONEABLE(ResetButton)
  Ref<SwingDemo> demo;
  void onPointerDown(const PointerEvent&) override {
    if (auto* s = getComponent<SpriteRenderer>()) s->color = {0.7f, 0.7f, 0.8f, 1};
  }
  // The press only tints the button; the reset itself waits for the release.
  void onPointerUp(const PointerEvent&) override {
    if (auto* s = getComponent<SpriteRenderer>()) s->color = Color::white();
    if (SwingDemo* d = demo.get()) d->reset();
  }
};

// Shared settings for the one-shot bursts. Callers change the returned system where they need
// other sizes, speeds or gravity.
ParticleSystem* effect(Engine& e, const char* name, const char* texture, Color from, Color to) {
  GameObject* o = e.createObject(name);
  auto* p = o->addComponent<ParticleSystem>();
  // Particles come only from the emit calls in Swinger and StarGate.
  p->playOnAwake = false;
  p->texture = texture;
  p->lifetime = {0.5f, 0.9f};
  p->startSpeed = {2.f, 5.f};
  p->startSize = {0.25f, 0.6f};
  p->endSizeScale = 0.3f;
  p->gravityModifier = 0.3f;
  p->startColor = from;
  p->endColor = to;
  return p;
}

void skyLayer(Engine& e, const char* name, const char* texture, float z, Vec2 speed, Color tint = Color::white()) {
  GameObject* o = e.createObject(name);
  o->setPosition({0, 0, z});
  o->addComponent<MeshRenderer>(Material{tint, texture, {0, 0}, {1, 1}}, Vec2{kViewW, kViewH});
  o->addComponent<ScrollingSky>()->speed = speed;
}

void buildDemoScene(Engine& e) {
  GameObject* camObj = e.createObject("Main Camera");
  camObj->setTag("MainCamera");
  // The camera looks along +z from here, so a smaller z is nearer: particles at -2 are drawn
  // before the player at -1, and the sky layers at 90 to 100 lie behind everything.
  camObj->setPosition({0, 0, -10});
  auto* cam = camObj->addComponent<Camera>();
  cam->clearColor = true;
  cam->background = Color::rgba8(12, 10, 30);

  // Parallax: the farther the layer, the slower it drifts.
  // The sky is a vertical gradient: it may only drift sideways; the star layers tile both ways.
  skyLayer(e, "Sky", "bg/sky_01", 100, {0.01f, 0});
  skyLayer(e, "Stars Far", "bg/stars_far", 95, {0, 0.025f});
  skyLayer(e, "Stars Near", "bg/stars_near", 90, {0, 0.05f});

  // The bumper: a plain static collider.
  GameObject* planet = e.createObject("Planet");
  // The z of 10 only sets the drawing depth; 2D physics ignores it, so the player at z -1 still
  // bounces off.
  planet->setPosition({2.6f, -7.f, 10});
  planet->addComponent<SpriteRenderer>("sprite/planet_03", Vec2{7.5f, 5.f});
  planet->addComponent<CircleCollider2D>()->radius = 2.4f;
  GameObject* moon = e.createObject("Moon");
  moon->setPosition({-4.3f, -3.5f, 10});
  moon->addComponent<SpriteRenderer>("sprite/planet_07", Vec2{2.6f, 2.6f});
  moon->addComponent<CircleCollider2D>()->radius = 1.1f;

  // The anchor is kinematic: code moves it, the rope follows.
  GameObject* anchor = e.createObject("Anchor");
  anchor->setPosition({0, 6, 1});
  anchor->addComponent<Rigidbody2D>()->bodyType = Rigidbody2D::BodyType::Kinematic;
  anchor->addComponent<SpriteRenderer>("sprite/Anchor", Vec2{1.1f, 1.1f});
  anchor->addComponent<Blinker>();

  GameObject* player = e.createObject("Player");
  player->setTag(kPlayerTag);
  // Exactly 4 from the anchor at (0, 6), the same as the joint's distance below; change them
  // together or the rope starts with a jerk.
  player->setPosition({4, 6, -1});
  auto* rb = player->addComponent<Rigidbody2D>();
  // The body itself never turns; RopeView leans the Character child instead, leaving the collider
  // and trail alone.
  rb->fixedRotation = true;
  rb->gravityScale = 1.6f;
  // Code moves the anchor and changes the rope length from outside the simulation, and a sleeping
  // body might not react to that.
  rb->allowSleep = false;
  auto* body = player->addComponent<CircleCollider2D>();
  body->radius = 0.55f;
  body->bounciness = 0.4f;
  auto* rope = player->addComponent<DistanceJoint2D>();
  rope->connectedBody = anchor->getComponent<Rigidbody2D>();
  rope->distance = 4;
  player->addComponent<Blinker>();
  player->addComponent<AudioSource>()->setPlayOnCreate(false);
  auto* trail = player->addComponent<TrailRenderer>();
  trail->time = 0.45f;
  trail->startWidth = 0.75f;
  trail->endWidth = 0.05f;
  trail->startColor = {1.f, 0.55f, 0.85f, 0.7f};
  trail->endColor = {0.45f, 0.6f, 1.f, 0.f};
  GameObject* chara = e.createObject("Character", player);
  chara->setLocalPosition({0, 0, -0.5f});
  chara->addComponent<SpriteRenderer>("sprite/chara01_Wait01", Vec2{1.5f, 2.f});
  auto* anim = chara->addComponent<Animator>();
  anim->addState({.name = "Swing", .frames = {"sprite/chara01_OnSwing"}});
  anim->addState({.name = "Spin", .frames = {"sprite/chara01_OnSpin"}});
  // One frame at 3 per second shows the hit for a third of a second, then Swing follows, which
  // passes on to Spin if "fast" is still set.
  anim->addState({.name = "Hit", .frames = {"sprite/chara01_OnHit"}, .frameRate = 3, .loop = false, .next = "Swing"});
  anim->addBoolTransition("Swing", "fast", true, "Spin");
  anim->addBoolTransition("Spin", "fast", false, "Swing");
  anim->addTrigger("hit", "Hit");
  anim->defaultState = "Swing";

  GameObject* ropeObj = e.createObject("Rope");
  ropeObj->setPosition({0, 0, 0.5f});
  auto* line = ropeObj->addComponent<LineRenderer>();
  line->texture = "texture/rope_02";
  line->tileLength = 0.9f;
  line->startWidth = line->endWidth = 0.22f;
  auto* view = ropeObj->addComponent<RopeView>();
  view->joint = rope;
  view->character = chara;

  auto* sparkle = effect(e, "Star Burst", "particle/sparkle", {1, 1, 1, 1}, {1, 0.9f, 0.5f, 0});
  sparkle->startSize = {0.5f, 1.1f};
  sparkle->startSpeed = {3.f, 7.f};
  auto* puff = effect(e, "Bump Puff", "particle/puff", {1, 1, 1, 0.8f}, {0.7f, 0.8f, 1, 0});
  puff->startSpeed = {1.f, 3.f};
  puff->gravityModifier = 0;
  player->addComponent<Swinger>()->puff = puff;

  GameObject* star = e.createObject("Star");
  star->setPosition({-2.2f, 2.9f, 0});
  star->addComponent<SpriteRenderer>("sprite/ClearStar", Vec2{1.6f, 1.6f});
  auto* sensor = star->addComponent<CircleCollider2D>();
  sensor->radius = 0.7f;
  // A trigger reports the overlap without pushing back, so the player flies through the star.
  sensor->isTrigger = true;
  star->addComponent<AudioSource>()->setPlayOnCreate(false);
  star->addComponent<StarGate>()->burst = sparkle;

  GameObject* demoObj = e.createObject("Demo");
  auto* demo = demoObj->addComponent<SwingDemo>();
  demo->anchor = anchor;
  demo->player = player;
  demo->rope = rope;
  // reanchor plays its swing sound through this same source, on top of the music.
  auto* music = demoObj->addComponent<AudioSource>();
  music->setClip(clip(e, "sound/bgm002_menu"));
  music->setLoop(true);
  music->setVolume(0.4f);

  GameObject* button = e.createObject("Reset Button");
  button->setPosition({5.6f, 11.f, -3});
  button->addComponent<SpriteRenderer>("ui/arrow_up", Vec2{1.6f, 1.6f});
  // A 3D box for the picker, as large as the picture; the 2D physics of the swing doesn't see it.
  button->addComponent<BoxCollider>()->size = {1.6f, 1.6f, 0};
  button->addComponent<ResetButton>()->demo = demo;
}

}  // namespace

void registerDemoScene(Engine& e) { e.registerScene(kDemoScene, "Demo", buildDemoScene); }

}  // namespace content
