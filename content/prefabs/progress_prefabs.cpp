// The progression panels, copied under "MenuObject" by the menu navigation: the stage map, the life-up shop and
// the total-clear screen. Each follows the main camera (the one the touch input casts from) and sits in front of
// the field, the HUD and the result panel.
#include <array>
#include <string>

#include "content/build_helpers.h"
#include "content/prefabs/menu_paths.h"
#include "content/prefabs/progress_layout.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/button_controller.h"
#include "game/menu/life_up_buy_button.h"
#include "game/menu/life_up_controller.h"
#include "game/menu/map_controller.h"
#include "game/menu/menu_controller.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/menu/total_clear_controller.h"
#include "game/score/hud_follower.h"
#include "game/sound/sound_manager.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Depths of the menu panels: in front of the field and the HUD, behind the input's touch plane (z -10).
constexpr float kBackdropZ = -7.6f;
constexpr float kCardZ = -7.8f;
constexpr float kItemZ = -8.0f;
constexpr float kFrontZ = -8.3f;
constexpr int kOrder = 80;

eng::SpriteRenderer* picture(eng::GameObject& o, const std::string& path, Vec2 size, int order = kOrder) {
  return sprite(o, path, size, order);
}

eng::GameObject* pictureNode(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& art,
                             Vec3 pos, Vec2 size, int order = kOrder) {
  eng::GameObject* o = node(e, parent, name, pos);
  picture(*o, art, size, order);
  return o;
}

std::string digitArt(int d) { return "font/digit_" + std::to_string(d); }

// Every object of a panel on the menu layer, drawn by the menu camera above the field, the HUD and the title.
void onMenuLayer(eng::GameObject& o) {
  o.setLayer(kLayerMenu);
  for (eng::GameObject* c : o.children()) onMenuLayer(*c);
}

using Loop = menu::Loop;
using Ease = menu::Ease;

// Pops in from 60 % size with a small overshoot and shrinks away when the panel closes. Scale only: the sprites
// keep their own alpha (the dimmed backdrop, the tinted digits).
void popInAndOut(eng::GameObject& o, float delay) {
  auto* in = menu::popIn<game::MenuStartMoveObjectController>(o, delay);
  in->mAlphaParamList.clear();
  in->IsGameStartAnimation = true;
  auto* out = menu::fadeOut<game::MenuFinishMoveObjectController>(o);
  out->mAlphaParamList.clear();
}

// A gentle beat, restarted by the screen whenever the mark shows.
void pulse(eng::GameObject& o, float amount) {
  auto* c = o.addComponent<game::MenuStartMoveObjectController>();
  c->mScaleParamList = {
      {{1 + amount, 1 + amount, 0}, 0.45f, 0, Loop::next, 0, Ease::easeInOutSine},
      {{1, 1, 0}, 0.45f, 0, Loop::Reverse, 0, Ease::easeInOutSine},
  };
}

// The panel's root, the dimmed screen and the body that holds the card and everything on it. The panel's buttons
// that the navigation finds by name stay direct children of the root. Closing it removes the copy 0.02 s after
// the tap, a frame into its leave animation: the rest of the leave plays on a look-only copy.
eng::GameObject* panelBase(eng::Engine& e, eng::GameObject& root, const std::string& card, Vec2 cardSize, float cardY) {
  root.addComponent<game::HudFollower>();
  auto* leave = root.addComponent<PanelLeave>();
  leave->whenDestroyed = true;
  leave->playedWhenDestroyed = 0.02f;
  pictureNode(e, &root, "Backdrop", "sprite/white", {0, 0, kBackdropZ}, {16.f, 27.f}, kOrder - 2)
      ->getComponent<eng::SpriteRenderer>()
      ->color = Color{0.02f, 0.01f, 0.08f, 0.7f};
  eng::GameObject* body = node(e, &root, "Body", {0, 0, 0});
  pictureNode(e, body, "Card", card, {0, cardY, kCardZ}, cardSize, kOrder - 1);
  popInAndOut(*body, 0);
  return body;
}

// A back or OK button: a menu node without a next panel (the navigation points it at the title). One picture at
// its authored alpha, so it comes in and leaves fading, as the other panels' back buttons do.
eng::GameObject* menuButton(eng::Engine& e, eng::GameObject& root, const std::string& name, const std::string& art,
                            Vec3 pos, Vec2 size) {
  eng::GameObject* b = pictureNode(e, &root, name, art, pos, size, kOrder + 5);
  pickBox(*b, size);
  b->addComponent<game::MenuController>();
  menu::popIn<game::MenuStartMoveObjectController>(*b, 0.12f)->IsGameStartAnimation = true;
  menu::fadeOut<game::MenuFinishMoveObjectController>(*b);
  return b;
}

// ---- stage map ---------------------------------------------------------------------------------------------

void buildMapNumbers(eng::Engine& e, eng::GameObject& root) {
  eng::GameObject* numbers = node(e, &root, "StageNumbers", {0, 0, kItemZ - 0.1f});
  auto* ctl = numbers->addComponent<game::MapStageNumberController>();
  for (int d = 0; d < 10; ++d) ctl->mNumberSpriteList[size_t(d)] = digitArt(d);
  for (int slot = 1; slot <= 18; ++slot) {
    const Vec2 p = kMapSlots[size_t(slot - 1)];
    eng::GameObject* n = node(e, numbers, game::TwoDigitName("Number_", slot), {p.x, p.y - kMapNumberDrop, 0});
    auto* num = n->addComponent<game::MapStageNumber>();
    const Vec2 digit{0.46f, 0.6f};
    pictureNode(e, n, "Digit1", digitArt(slot % 10), {0, 0, 0}, digit, kOrder + 3);
    pictureNode(e, n, "Digit10", digitArt(slot / 10), {0, 0, 0}, digit, kOrder + 3);
    const float half = 0.2f;
    num->mNormalPosList = slot <= 9 ? std::vector<Vec3>{{0, 0, 0}, {-half, 0, 0}}
                                    : std::vector<Vec3>{{half, 0, 0}, {-half, 0, 0}};
    num->mHardPosList = {{half, 0, 0}, {-half, 0, 0}};
    ctl->mNumberList.emplace_back(num);
  }
}

void buildModeButtons(eng::Engine& e, eng::GameObject& root, game::MapController* map) {
  eng::GameObject* group = node(e, &root, "ModeButtons", {0, kMapModeY, kFrontZ});
  auto* mode = group->addComponent<game::MapDifficultyButton>();
  const Vec2 size{5.4f, 1.35f};
  auto pair = [&](const std::string& name, const std::string& prefix, const std::string& art, float x) {
    eng::GameObject* holder = node(e, group, name, {x, 0, 0});
    pictureNode(e, holder, prefix + "_ON", art + "_on", {0, 0, 0}, size, kOrder + 4);
    eng::GameObject* off = pictureNode(e, holder, prefix + "_OFF", art + "_off", {0, 0, 0}, size, kOrder + 4);
    pickBox(*off, size);
    off->addComponent<game::ButtonController>()->mListenerObject = map;
    return holder;
  };
  mode->mNormalButton = pair("NormalButton", "Normal_Button", "ui/map_mode_normal", -3.1f);
  mode->mHardButton = pair("HardButton", "Hard_Button", "ui/map_mode_hard", 3.1f);
  map->mDifficultyButton = mode;
}

// A warp mark: a turning ring and the word.
eng::GameObject* warpMark(eng::Engine& e, eng::GameObject* parent, const std::string& name) {
  eng::GameObject* mark = node(e, parent, name, {0, 0, -0.02f});
  auto* w = mark->addComponent<game::MapWarpController>();
  w->m_WarpEffect = pictureNode(e, mark, "WarpRing", "ui/map_warp_ring", {0, 0, 0.01f}, {2.45f, 2.45f}, kOrder + 1);
  // Low enough on the ring to stay clear of the stage number under the planet of the row above.
  w->m_WarpText = pictureNode(e, mark, "WarpText", "ui/map_warp_text", {0, 0.7f, -0.01f}, {1.6f, 0.6f}, kOrder + 4);
  pulse(*w->m_WarpEffect, 0.08f);
  pulse(*w->m_WarpText, 0.12f);
  return mark;
}

// A reached, tappable planet: the picture, the pick sphere, the stage choice and the menu node; the slot's own
// warp mark when `mark` (an opening effect carries its mark beside the planet).
eng::GameObject* reachedPlanet(eng::Engine& e, eng::GameObject* parent, int slot, Vec3 pos, game::MapController* map,
                               bool mark) {
  eng::GameObject* p = pictureNode(e, parent, game::TwoDigitName("Planet_", slot),
                                   game::TwoDigitName("ui/map_planet_", slot), pos, {kMapPlanetSize, kMapPlanetSize},
                                   kOrder + 2);
  p->addComponent<eng::SphereCollider>()->radius = kMapPlanetSize * 0.5f;
  p->addComponent<game::MapPlanetButton>()->mController = map;
  p->addComponent<game::MenuController>();
  if (mark) warpMark(e, p, game::TwoDigitName("Warp_ON_", slot));
  return p;
}

void buildMapPlanets(eng::Engine& e, eng::GameObject& root, game::MapController* map) {
  eng::GameObject* image = node(e, &root, "PlanetImage", {0, 0, kItemZ});
  auto* pi = image->addComponent<game::MapPlanetImage>();
  eng::GameObject* on = node(e, image, "Planet_ON", {0, 0, 0});
  eng::GameObject* off = node(e, image, "Planet_OFF", {0, 0, 0});
  for (int slot = 1; slot <= 18; ++slot) {
    const Vec2 p = kMapSlots[size_t(slot - 1)];
    reachedPlanet(e, on, slot, {p.x, p.y, 0}, map, true);
    pictureNode(e, off, game::TwoDigitName("Planet_off_", slot), "ui/map_planet_locked", {p.x, p.y, 0},
                {kMapPlanetSize, kMapPlanetSize}, kOrder + 2);
  }
  pulse(*pictureNode(e, on->find("Planet_01"), "Notice_01", "ui/map_start_notice", {2.05f, -0.72f, -0.05f},
                     {2.2f, 0.75f}, kOrder + 5),
        0.1f);
  pi->mOnImage = on;
  pi->mOffImage = off;
  map->mPlanetImage = pi;

  // The opening effects of stages 1 .. 35; the hard row's stand on the same slots. Each is an empty holder until
  // the clear production opens its stage and puts a copy of its slot's effect in it (MapController::MapDraw): most
  // openings play no production, and the effects would be more than half of the map's objects.
  eng::GameObject* fx = node(e, &root, "MapOpenEffects", {0, 0, kItemZ - 0.2f});
  for (int n = 1; n < game::MapController::kStageCount; ++n) {
    const int slot = n > 18 ? n - 18 : n;
    const Vec2 p = kMapSlots[size_t(slot - 1)];
    node(e, fx, game::TwoDigitName("Mapopen_Effect_", n), {p.x, p.y, 0})->setActive(false);
  }
  map->mEffectObject = fx;
  for (int slot = 1; slot <= 18; ++slot)
    map->mOpenEffectPrefabList.emplace_back(e.resources().loadTemplate(kMapOpenEffectPath + game::TwoDigitName("", slot)));
}

// A slot's opening effect, copied into its stage's holder: a burst of light behind the reached planet, which takes
// taps as the slot's own does, with the slot's warp mark beside it. The root is the burst.
void buildMapOpenEffect(eng::Engine& e, eng::GameObject& root, int slot) {
  constexpr float kBurstZ = 0.03f;
  root.setLocalPosition({0, 0, kBurstZ});
  picture(root, "ui/map_open_burst", {3.4f, 3.4f}, kOrder + 1);
  reachedPlanet(e, &root, slot, {0, 0, -kBurstZ}, nullptr, false);
  warpMark(e, &root, game::TwoDigitName("Warp_Open_", slot))->setLocalPosition({0, 0, -0.02f - kBurstZ});
}

void buildStageMap(eng::Engine& e, eng::GameObject& root) {
  auto* map = root.addComponent<game::MapController>();
  eng::GameObject* body = panelBase(e, root, "ui/map_panel", {13.4f, 23.8f}, 0);
  eng::GameObject* card = body->find("Card");
  auto* look = card->addComponent<game::MapModeLook>();
  look->mController = map;
  look->mNormalSprite = "ui/map_panel";
  look->mHardSprite = "ui/map_panel_hard";
  // Just in front of the card, behind everything on it.
  eng::GameObject* previous = pictureNode(e, card, "PreviousLook", "ui/map_panel", {0, 0, -0.01f}, {13.4f, 23.8f},
                                          kOrder - 1);
  previous->setActive(false);
  look->mPreviousLook = previous;
  buildMapPlanets(e, *body, map);
  buildMapNumbers(e, *body);
  look->mPopList = {body->find("PlanetImage"), body->find("StageNumbers")};
  map->mNumberController = body->find("StageNumbers")->getComponent<game::MapStageNumberController>();
  buildModeButtons(e, *body, map);
  menuButton(e, root, "Start_Button", "ui/map_button_ok", {0, kMapOkY, kFrontZ}, {5.2f, 1.45f});
}

// ---- life-up shop ------------------------------------------------------------------------------------------

void buildLifeUp(eng::Engine& e, eng::GameObject& root) {
  auto* shop = root.addComponent<game::LifeUpController>();
  eng::GameObject& body = *panelBase(e, root, "ui/lifeup_panel", {12.6f, 18.6f}, 0.4f);

  // Five star slots; the second five stars stand on the slots of the first (a count of 7 shows 2 + 5).
  eng::GameObject* stars = node(e, &body, "LifeStars", {0, 5.0f, kItemZ});
  auto* ls = stars->addComponent<game::LifeUpStar>();
  ls->mLifeCover = pictureNode(e, stars, "StarCover", "ui/lifeup_star_slots", {0, 0, 0.05f}, {10.6f, 2.3f});
  for (int i = 0; i < 10; ++i) {
    const float x = -4.f + 2.f * float(i % 5);
    eng::GameObject* s = pictureNode(e, stars, "Star_" + std::to_string(i),
                                     i < 5 ? "ui/lifeup_star" : "ui/lifeup_star_extra", {x, 0, i < 5 ? 0.f : -0.02f},
                                     {1.75f, 1.75f}, kOrder + (i < 5 ? 1 : 2));
    // A life bought or refilled pops its star in.
    menu::popIn<game::MoveObjectActiveController>(*s, 0, 0.3f)->mAlphaParamList.clear();
    ls->mLifeList.emplace_back(s);
  }
  shop->mLifeUpStar = ls;

  pictureNode(e, &body, "LimitLabel", "ui/lifeup_limit_label", {-1.5f, 2.75f, kItemZ}, {5.6f, 1.0f});
  eng::GameObject* limit = node(e, &body, "LimitNumber", {3.0f, 2.75f, kItemZ});
  auto* ln = limit->addComponent<game::LimitUpNumber>();
  const Vec2 digit{0.8f, 1.05f};
  for (int l = 5; l <= 10; ++l) {
    eng::GameObject* entry = node(e, limit, "Limit_" + std::to_string(l), {0, 0, 0});
    auto pair = [&](int d, float x) {
      pictureNode(e, entry, std::to_string(d) + "_red", digitArt(d), {x, 0, 0}, digit, kOrder + 1)
          ->getComponent<eng::SpriteRenderer>()
          ->color = Color::rgba8(255, 70, 90);
      pictureNode(e, entry, std::to_string(d) + "_white", digitArt(d), {x, 0, -0.01f}, digit, kOrder + 2);
    };
    if (l < 10) {
      pair(l, 0);
    } else {
      pair(1, -0.36f);
      pair(0, 0.36f);
    }
    ln->mNumberObjectList.emplace_back(entry);
  }
  shop->mLimitUpNumber = ln;

  eng::GameObject* buy = node(e, &body, "BuyButton", {0, 0.5f, kFrontZ});
  auto* ib = buy->addComponent<game::ItemBuyController>();
  const Vec2 buySize{7.4f, 1.8f};
  ib->mOnButton = pictureNode(e, buy, "Item_Buy_on", "ui/lifeup_buy_on", {0, 0, 0}, buySize, kOrder + 4);
  pickBox(*ib->mOnButton, buySize);
  ib->mOnButton->addComponent<game::LifeUpBuyButton>()->mController = ib;
  ib->mOffButton = pictureNode(e, buy, "Item_Buy_off", "ui/lifeup_buy_off", {0, 0, 0}, buySize, kOrder + 4);
  pickBox(*ib->mOffButton, buySize);
  ib->mOnTextSprite = "ui/lifeup_text_buy";
  ib->mMaxTextSprite = "ui/lifeup_text_max";
  ib->mNotEnoughCoinSprite = "ui/lifeup_text_poor";
  ib->mOnSprite = "ui/lifeup_buy_on";
  const Vec2 captionSize{8.6f, 0.85f};
  auto caption = [&](const std::string& name, const std::string& art) {
    return picture(*node(e, buy, name, {0, -1.45f, 0}), art, captionSize, kOrder + 3);
  };
  ib->mTextSpriteRenderer = caption("BuyText", ib->mOnTextSprite);
  ib->mMaxTextSpriteRenderer = caption("MaxText", ib->mMaxTextSprite);
  ib->mNotEnoughTextSpriteRenderer = caption("NotEnoughText", ib->mNotEnoughCoinSprite);
  ib->mLifeUpController = shop;
  shop->mBuyController = ib;

  // The usable video button sits in its own holder: the navigation hides the pressed button's parent.
  eng::GameObject* ads = node(e, &body, "AdsButton", {0, -2.75f, kFrontZ});
  auto* ab = ads->addComponent<game::LifeUpAdsButton>();
  const Vec2 adSize{7.4f, 1.8f};
  ab->mAdsOnObject = node(e, ads, "AdsOn", {0, 0, -0.01f});
  eng::GameObject* adOn = pictureNode(e, ab->mAdsOnObject.get(), "Ads_Button_on2", "ui/lifeup_video_on", {0, 0, 0},
                                      adSize, kOrder + 4);
  pickBox(*adOn, adSize);
  adOn->addComponent<game::MenuController>()->GoToNextMenu = &root;
  ab->mAdsOffObject = node(e, ads, "AdsOff", {0, 0, 0});
  pickBox(*pictureNode(e, ab->mAdsOffObject.get(), "Ads_Button_off2", "ui/lifeup_video_off", {0, 0, 0}, adSize,
                       kOrder + 4),
          adSize);
  shop->mAdsBuyButton = ab;

  eng::GameObject* autoRow = node(e, &body, "AutoBuyRow", {0, -4.9f, kFrontZ});
  pictureNode(e, autoRow, "AutoBuyLabel", "ui/lifeup_auto_label", {-1.6f, 0, 0}, {5.8f, 1.0f});
  const Vec2 switchSize{3.0f, 1.3f};
  eng::GameObject* sw = pictureNode(e, autoRow, "AutoBuy", "ui/lifeup_auto_on", {3.3f, 0, 0}, switchSize, kOrder + 4);
  pickBox(*sw, switchSize);
  auto* bs = sw->addComponent<game::ButtonSwitcher>();
  bs->mOnButtonSprite = "ui/lifeup_auto_on";
  bs->mOffButtonSprite = "ui/lifeup_auto_off";
  bs->mOnClickedSE = game::SoundManager::SE::SWITCH;
  bs->mOffClickedSE = game::SoundManager::SE::SWITCH;
  bs->mListener = shop;
  auto* abb = autoRow->addComponent<game::AutoBuyButton>();
  abb->mAutoBuyButton = sw;
  shop->mAutoBuyButton = abb;

  shop->mBackButton = menuButton(e, root, "LifeUpBackButton", "ui/button_back", {0, -7.3f, kFrontZ}, {4.6f, 1.45f});
}

// ---- total clear -------------------------------------------------------------------------------------------

// Digit objects of a number row, ones digit first, all under `row`.
std::vector<eng::Ref<eng::GameObject>> rowDigits(eng::Engine& e, eng::GameObject* row, int count, Vec2 size) {
  std::vector<eng::Ref<eng::GameObject>> out;
  for (int i = 0; i < count; ++i)
    out.emplace_back(pictureNode(e, row, "Digit_" + std::to_string(i), digitArt(0), {0, 0, 0}, size, kOrder + 3));
  return out;
}

// The princess with a speech bubble, as on the static screen and in each level change.
void talkScene(eng::Engine& e, eng::GameObject* parent, const std::string& talkName, const std::string& talkArt) {
  eng::GameObject* chara = pictureNode(e, parent, "Total_Chara", "sprite/chara01_Wait01", {-4.6f, 0, 0}, {3.2f, 3.2f},
                                       kOrder + 3);
  eng::GameObject* talk = pictureNode(e, parent, talkName, talkArt, {1.3f, 0.1f, 0}, {8.6f, 2.7f}, kOrder + 2);
  // Restarted by the screen each time it shows: the bubble pops up after the princess.
  for (auto [o, delay] : {std::pair{chara, 0.f}, std::pair{talk, 0.2f}}) {
    auto* in = menu::popIn<game::MenuStartMoveObjectController>(*o, delay, 0.35f);
    in->mAlphaParamList.clear();
  }
}

void buildTotalClear(eng::Engine& e, eng::GameObject& root) {
  auto* tc = root.addComponent<game::TotalClearController>();
  eng::GameObject& body = *panelBase(e, root, "ui/total_panel", {13.4f, 23.8f}, 0);
  tc->mPlanetMinScale = 0.5f;
  tc->mPlanetMaxScale = 1.f;
  tc->mPlanetChangeSE = game::SoundManager::SE::LIMIT_UP;
  tc->mSeDelayTime = 0.6f;  // with the new planet

  eng::GameObject* talk = node(e, &body, "TalkChara", {0, 7.6f, kItemZ});
  talkScene(e, talk, "Total_talk", "ui/total_talk");
  tc->mTalkCharList.emplace_back(talk);

  const Vec2 planetSize{6.6f, 6.6f};
  for (int lv = 0; lv < 5; ++lv)
    tc->mPlanetArray.emplace_back(pictureNode(e, &body, "Planet_Lv" + std::to_string(lv),
                                              "ui/total_planet_" + std::to_string(lv), {0, 2.2f, kItemZ}, planetSize));
  static const char* const kTalk[] = {"Switch_talk_1to2", "Switch_talk_2to3", "Switch_talk_3to4", "Switch_talk_4to5"};
  for (int k = 0; k < 4; ++k) {
    eng::GameObject* change = node(e, &body, "LevelChange_" + std::to_string(k + 1), {0, 0, kItemZ});
    // The old planet shrinks away, the new one pops out of a burst of light, then the banner.
    eng::GameObject* glow = pictureNode(e, change, "Glow", "ui/map_open_burst", {0, 2.2f, 0.02f}, {8.6f, 8.6f}, kOrder);
    menu::popIn<game::MenuStartMoveObjectController>(*glow, 0.45f, 0.5f)->IsGameStartAnimation = true;
    eng::GameObject* old = pictureNode(e, change, "OldPlanet", "ui/total_planet_" + std::to_string(k), {0, 2.2f, 0.01f},
                                       planetSize);
    auto* shrink = old->addComponent<game::MenuStartMoveObjectController>();
    shrink->mScaleParamList = {
        {{0.15f, 0.15f, 0}, 0.45f, 0.15f, Loop::next, 0, Ease::easeInBack},
        {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear},
    };
    shrink->mAlphaParamList = {
        {0, 0.45f, 0.15f, Loop::next, 0, Ease::easeInQuad},
        {0, 0, 0, Loop::End, 0, Ease::linear},
    };
    shrink->IsGameStartAnimation = true;
    eng::GameObject* fresh = pictureNode(e, change, "NewPlanet", "ui/total_planet_" + std::to_string(k + 1),
                                         {0, 2.2f, 0}, planetSize);
    menu::popIn<game::MenuStartMoveObjectController>(*fresh, 0.6f, 0.45f)->IsGameStartAnimation = true;
    eng::GameObject* banner = pictureNode(e, change, "LevelUp", "ui/total_levelup", {0, -0.9f, -0.02f}, {6.4f, 1.5f},
                                          kOrder + 3);
    menu::popIn<game::MenuStartMoveObjectController>(*banner, 0.95f, 0.35f)->IsGameStartAnimation = true;
    eng::GameObject* scene = node(e, change, "Talk", {0, 7.6f, 0});
    talkScene(e, scene, kTalk[k], "ui/total_talk_up_" + std::to_string(k + 1));
    tc->mLevelChangeAnimationList.emplace_back(change);
  }

  pictureNode(e, &body, "ScoreLabel", "ui/total_label_score", {0, -2.05f, kItemZ}, {5.4f, 0.8f});
  // The rows' elements take a depth of 50 plus a little per element: the row objects sit that much nearer.
  eng::GameObject* scoreRow = node(e, &body, "TotalScore", {0, -3.1f, kItemZ - 50.f});
  auto* ts = scoreRow->addComponent<game::TotalScore>();
  ts->mTotalScoreArray = rowDigits(e, scoreRow, 10, {0.8f, 1.05f});
  ts->mPlanetIcon = pictureNode(e, scoreRow, "PlanetIcon", "ui/total_icon", {0, 0, 0}, {1.1f, 1.1f}, kOrder + 3);
  ts->mPlanetIconSize = 1.3f;
  ts->mScoreSize = 0.72f;
  for (int d = 0; d < 10; ++d) ts->mScoreSpriteArray[size_t(d)] = digitArt(d);
  tc->mTotalScore = scoreRow;

  pictureNode(e, &body, "DiameterLabel", "ui/total_label_diameter", {0, -4.35f, kItemZ}, {5.4f, 0.8f});
  eng::GameObject* diaRow = node(e, &body, "PlanetDiameter", {0, -5.35f, kItemZ - 50.f});
  auto* pd = diaRow->addComponent<game::PlanetDiameter>();
  pd->mNumberObjectArray = rowDigits(e, diaRow, 5, {0.7f, 0.92f});
  pd->mMeterObject = pictureNode(e, diaRow, "Meter", "ui/total_unit_km", {0, -0.08f, 0}, {1.2f, 0.75f}, kOrder + 3);
  pd->mMeterObjectSize = 1.0f;
  pd->mScoreSize = 0.62f;
  pd->mCoefficient = 0.5f;
  for (int d = 0; d < 10; ++d) pd->mSpriteArray[size_t(d)] = digitArt(d);
  tc->mPlanetDiameter = diaRow;

  pictureNode(e, &body, "PiecesLabel", "ui/total_label_pieces", {-1.4f, -6.65f, kItemZ}, {5.2f, 0.8f});
  eng::GameObject* itemRow = node(e, &body, "ItemCount", {0, -6.65f, kItemZ - 50.f});
  auto* ic = itemRow->addComponent<game::ItemCount>();
  ic->mItemNumberArray = rowDigits(e, itemRow, 5, {0.6f, 0.8f});
  for (int i = 0; i < 5; ++i) ic->mItemNumberArray[size_t(i)]->setLocalPosition({4.4f - 0.52f * float(i), 0, 0});
  for (int d = 0; d < 10; ++d) ic->mNumberSpriteArray[size_t(d)] = digitArt(d);
  tc->mItemCount = itemRow;

  for (int l = 0; l <= 5; ++l)
    tc->mStartTextList.emplace_back(pictureNode(e, &body, "LimitText_" + std::to_string(l),
                                                "ui/total_limit_" + std::to_string(l), {0, -7.85f, kItemZ},
                                                {7.6f, 0.85f}));
  pictureNode(e, &body, "Item_text", "ui/total_item_text", {0, -8.8f, kItemZ}, {9.6f, 0.75f});
  menuButton(e, root, "TotalClearBackButton", "ui/button_back", {0, -10.3f, kFrontZ}, {4.6f, 1.45f});
}

}  // namespace

void registerProgressPrefabs(eng::Engine& e) {
  auto onLayer = [](void (*build)(eng::Engine&, eng::GameObject&)) {
    return [build](eng::Engine& en, eng::GameObject& root) {
      build(en, root);
      onMenuLayer(root);
    };
  };
  e.resources().registerTemplate(kStageMapPath, onLayer(buildStageMap));
  for (int slot = 1; slot <= 18; ++slot)
    e.resources().registerTemplate(kMapOpenEffectPath + game::TwoDigitName("", slot),
                                   [slot](eng::Engine& en, eng::GameObject& root) {
                                     buildMapOpenEffect(en, root, slot);
                                     onMenuLayer(root);
                                   });
  e.resources().registerTemplate(kLifeUpMenuPath, onLayer(buildLifeUp));
  e.resources().registerTemplate(kTotalClearMenuPath, onLayer(buildTotalClear));
}

}  // namespace content
