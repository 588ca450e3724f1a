// The play field's swing pieces: the character, the anchor marker, the rope with its trail and sweep, the walls,
// and the camera followers. The map root and the planets come from the stage generator.
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/swing/camera_stalker.h"
#include "game/swing/field_walls.h"
#include "game/swing/player_anchor.h"
#include "game/swing/rope.h"
#include "game/swing/rope_hit_object.h"
#include "game/swing/user_camera.h"

namespace content {

namespace {

// Where the character hangs before the first touch; the camera starts CameraOffsetY above her.
constexpr eng::Vec3 kCharacterStart{0, -4.f, 0};
// Depths: nearer the camera (smaller z) draws later.
constexpr float kRopeZ = -0.2f;
constexpr float kModelZ = -0.5f;
constexpr float kAnchorZ = -0.6f;

eng::Animator* buildModelAnimator(eng::GameObject* model) {
  auto* anim = model->addComponent<eng::Animator>();
  auto pose = [](const char* s) { return std::string("sprite/chara01_") + s; };
  anim->addState({.name = "Wait01", .frames = {pose("Wait01")}, .frameRate = 1, .loop = true});
  anim->addState({.name = "OnSwing", .frames = {pose("OnSwing")}, .frameRate = 1, .loop = true});
  // The turn-around and the spin show for a moment, then she swings on.
  anim->addState(
      {.name = "OnReverse", .frames = {pose("OnReverse")}, .frameRate = 3, .loop = false, .next = "OnSwing"});
  anim->addState({.name = "OnSpin", .frames = {pose("OnSpin")}, .frameRate = 2, .loop = false, .next = "OnSwing"});
  anim->addState({.name = "OnFall", .frames = {pose("OnFall")}, .frameRate = 1, .loop = true});
  anim->addState({.name = "OnHit", .frames = {pose("OnHit")}, .frameRate = 2, .loop = false, .next = "OnFall"});
  for (const char* t : {"OnSwing", "OnReverse", "OnSpin", "OnFall", "OnHit"}) anim->addTrigger(t, t);
  anim->defaultState = "Wait01";
  return anim;
}

void buildWall(eng::Engine& e, eng::GameObject* parent, const char* name, eng::Vec3 pos, eng::Vec2 size, bool visible) {
  eng::GameObject* w = e.createObject(name, parent);
  w->setTag("Wall");
  w->setLocalPosition(pos);
  w->addComponent<eng::BoxCollider2D>()->size = size;
  if (visible) w->addComponent<eng::SpriteRenderer>("sprite/Wall", size);
}

}  // namespace

void buildPlayField(eng::Engine& e) {
  // ---- the anchor marker: icon, guide circle, and the body the rope hangs from ----
  eng::GameObject* anchorObj = e.createObject("PlayerAnchor");
  anchorObj->setLocalPosition({0, 0, kAnchorZ});
  auto* anchorBody = anchorObj->addComponent<eng::Rigidbody2D>();
  anchorBody->bodyType = eng::Rigidbody2D::BodyType::Kinematic;
  eng::GameObject* icon = e.createObject("Anchor", anchorObj);
  icon->setTag("Anchor");
  icon->addComponent<eng::SpriteRenderer>("sprite/Anchor", eng::Vec2{1.2f, 1.2f});
  // Planets notice the anchor by this trigger: a touch on or just beside a planet locks on to it, and a touch in
  // the middle of a cluster locks on to every planet of it.
  auto* grip = icon->addComponent<eng::CircleCollider2D>();
  grip->radius = kAnchorTouchRadius;
  grip->isTrigger = true;
  eng::GameObject* guide = e.createObject("Effect_Gide", anchorObj);
  guide->setLocalPosition({0, 0, 0.1f});
  // The guide ring's radius is 0.4 of the sprite; with OffsetScale 0.78 a 3.2-unit sprite traces the swing circle.
  auto* guideSprite = guide->addComponent<eng::SpriteRenderer>("sprite/Effect_Gide", eng::Vec2{3.2f, 3.2f});
  guideSprite->color = {1, 1, 1, 0.32f};
  auto* marker = anchorObj->addComponent<game::PlayerAnchor>();
  // The guide shows the sense of the swing: clockwise (the marker's "left") and anticlockwise pictures.
  marker->LeftSprite = "sprite/Effect_Gide_L";
  marker->RightSprite = "sprite/Effect_Gide_R";
  marker->LeftAnchorSprite = marker->RightAnchorSprite = "sprite/Anchor";
  marker->OffsetDir = 0;

  // ---- the character ----
  eng::GameObject* player = e.createObject("PlayerChara");
  player->setTag("Player");
  player->setLocalPosition(kCharacterStart);
  auto* body = player->addComponent<eng::Rigidbody2D>();
  body->gravityScale = 0;  // she hangs still until the first touch
  body->fixedRotation = true;
  body->bullet = true;  // fast flights must not tunnel through thin planets or the walls
  body->allowSleep = false;
  auto* rope = player->addComponent<eng::DistanceJoint2D>();
  rope->connectedBody = anchorBody;  // no joint while the marker is hidden
  rope->distance = 1;
  player->addComponent<eng::BoxCollider2D>()->size = {0.7f, 1.1f};
  eng::GameObject* model = e.createObject("chara01_mot", player);
  model->setLocalPosition({0, -0.25f, kModelZ});
  auto* modelSprite = model->addComponent<eng::SpriteRenderer>("sprite/chara01_Wait01", eng::Vec2{1.5f, 2.f});
  modelSprite->sortingOrder = 10;
  buildModelAnimator(model);

  // ---- the rope line and its sweep trail ----
  eng::GameObject* ropeObj = e.createObject("Rope");
  ropeObj->setLocalPosition({0, 0, kRopeZ});
  auto* line = ropeObj->addComponent<eng::LineRenderer>();
  line->startWidth = line->endWidth = 0.16f;
  line->texture = "texture/rope_01";
  line->textureMode = eng::TextureMode::Tile;
  line->tileLength = 0.64f;
  line->sortingOrder = 5;
  line->setPositionCount(2);
  eng::GameObject* trailObj = e.createObject("RopeTrail", ropeObj);
  auto* trail = trailObj->addComponent<eng::TrailRenderer>();
  trail->time = 0.3f;
  trail->startWidth = 0;
  trail->endWidth = 0;
  trail->texture = "texture/Effect_Trail_01";
  trail->startColor = {1, 1, 1, 0.4f};
  trail->endColor = {1, 1, 1, 0};
  trail->minVertexDistance = 0.02f;
  auto* ropeComp = ropeObj->addComponent<game::Rope>();
  ropeComp->LeftHitColor = {1.f, 0.55f, 0.85f, 1};
  ropeComp->RightHitColor = {1.f, 0.45f, 0.55f, 1};

  // The sweep: a kinematic trigger, so it overlaps the static planets.
  eng::GameObject* sweep = e.createObject("RopeHitObject");
  auto* sweepBody = sweep->addComponent<eng::Rigidbody2D>();
  sweepBody->bodyType = eng::Rigidbody2D::BodyType::Kinematic;
  auto* sweepBox = sweep->addComponent<eng::BoxCollider2D>();
  sweepBox->isTrigger = true;
  sweepBox->size = {0.35f, 0.5f};
  sweep->addComponent<game::RopeHitObject>();

  // ---- walls: the floor lies under the start; the sides climb with the camera ----
  eng::GameObject* walls = e.createObject("Walls");
  buildWall(e, walls, "WallBottom", {0, -11.9f, 0}, {16.f, 1.f}, true);
  eng::GameObject* sides = e.createObject("SideWalls", walls);
  sides->addComponent<game::FieldWalls>();
  buildWall(e, sides, "WallLeft", {-7.5f, 0, 0}, {1.f, 200.f}, false);
  buildWall(e, sides, "WallRight", {7.5f, 0, 0}, {1.f, 200.f}, false);

  // ---- cameras: the main one follows the character and carries the dust plane; a second follower ----
  if (eng::GameObject* main = e.find("Main Camera")) {
    auto* cam = main->addComponent<game::UserCamera>();
    cam->CameraPosYMax = 0;
    cam->PosY = 0;
    eng::GameObject* dust = e.createObject("StarDust");
    dust->setLocalPosition({0, 0, 40.f});
    eng::Material m;
    m.mainTexture = "bg/stars_near";
    m.color = {1, 1, 1, 0.35f};
    // Exactly the screen (540x960 px at 540/14 px per unit), so its 540x960 texture blits 1:1, unscaled.
    dust->addComponent<eng::MeshRenderer>(m, eng::Vec2{14.f, 14.f * 960.f / 540.f});
    auto* stalker = dust->addComponent<game::CameraStalker>();
    stalker->camera = main->getComponent<eng::Camera>();
    stalker->RootObject = player;
    stalker->AddMoveSpeed = {0, 0.04f};
  }
  eng::GameObject* sub = e.createObject("SubCamera");
  sub->setLocalPosition({0, 0, -10});
  sub->addComponent<game::UserCamera2>();
}

}  // namespace content
