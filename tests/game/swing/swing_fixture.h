#pragma once
// A headless game scene with the real play field (character, anchor marker, rope, sweep, walls, cameras) and
// the few singletons it talks to. Touches are sent straight to the event bus, as the touch input would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/storage/kv_store.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/input/user_controller.h"
#include "game/runend/pause_manager.h"
#include "game/swing/my_class_factory.h"
#include "game/swing/player_anchor.h"
#include "game/swing/rope.h"
#include "game/swing/rope_hit_object.h"
#include "game/swing/test_user_character.h"
#include "game/swing/user_camera.h"

namespace swing_test {

using game::GameEvent;

class SwingScene : public ::testing::Test {
 protected:
  eng::Engine e;
  std::vector<GameEvent> sent;
  game::Gamesetting* gs = nullptr;
  game::PauseManager* pause = nullptr;

  void SetUp() override {
    e.setStore(std::make_unique<eng::MemoryStore>());
    e.addModule(std::make_unique<eng::PhysicsWorld>());
    game::EventManager::SetSendObserver([this](GameEvent ev, game::GameEventArgs*) { sent.push_back(ev); });
    e.registerScene(0, "swing", [this](eng::Engine& en) {
      eng::GameObject* sys = en.createObject("GameSystem");
      sys->addComponent<game::EventManager>();
      sys->addComponent<game::MyClassFactory>();
      sys->addComponent<game::SaveData>();
      gs = sys->addComponent<game::Gamesetting>();
      pause = sys->addComponent<game::PauseManager>();
      en.createObject("UserController")->addComponent<game::UserController>();
      eng::GameObject* main = en.createObject("Main Camera");
      main->setTag("MainCamera");
      main->setLocalPosition({0, 0, -10});
      main->addComponent<eng::Camera>();
      content::buildPlayField(en);
    });
    e.loadScene(0);
    frames(3);  // the character is attached, has subscribed, and so have the rope pieces
    ASSERT_NE(chara(), nullptr);
  }
  void TearDown() override { game::EventManager::SetSendObserver(nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame();
  }

  game::TestUserCharacter* chara() {
    auto* f = game::MyClassFactory::InstanceOrNull();
    return f ? dynamic_cast<game::TestUserCharacter*>(f->UserCharacter()) : nullptr;
  }
  game::PlayerAnchor* anchor() { return game::PlayerAnchor::InstanceOrNull(); }
  game::Rope* rope() { return game::Rope::InstanceOrNull(); }
  game::RopeHitObject* sweep() { return game::RopeHitObject::InstanceOrNull(); }
  eng::Rigidbody2D* body() { return chara()->ObjectRigidbody2D(); }
  eng::DistanceJoint2D* joint() { return chara()->gameObject().getComponent<eng::DistanceJoint2D>(); }

  // Puts the character at p, at rest and without gravity (hanging, as at the start of a run).
  void place(eng::Vec3 p) {
    chara()->Position(p);
    body()->setVelocity({0, 0});
    body()->gravityScale = 0;
  }
  // A touch at a world point: the event the touch input sends on a press.
  void touch(eng::Vec3 world) {
    game::ScreenTouchStartEventArgs a;
    a.TouchWarldPos = {world.x, world.y, -10};
    game::EventManager::Send(GameEvent::ScreenTouchStart, &a);
  }
  void hold() { game::EventManager::Send(GameEvent::ScreenTouching); }
  void noFinger() { game::EventManager::Send(GameEvent::ScreenTouchRelease); }
  void lift() { game::EventManager::Send(GameEvent::ScreenTouchEnd); }
  int count(GameEvent ev) const {
    int n = 0;
    for (GameEvent s : sent) n += s == ev;
    return n;
  }
};

}  // namespace swing_test
