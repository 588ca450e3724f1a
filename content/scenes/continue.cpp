// The continue offer after a game over: the tips container with its tip cards and the continue panel (video,
// coin and next buttons), and the rewarded-video client. The panel follows the main camera (the one the touch
// input casts from) and sits in front of the HUD, like the result panel.
#include <string>

#include "content/build_helpers.h"
#include "content/scenes/juice.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/life/ads.h"
#include "game/runend/continue_controller.h"
#include "game/runend/result_parts.h"
#include "game/runend/tips_controller.h"
#include "game/score/hud_follower.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;

constexpr int kTipCount = 5;  // the last one is never drawn by the offer
constexpr Vec2 kButton{8.5f, 1.94f};

// A button picture; the usable ones get a pick box that reports to the controller.
eng::GameObject* button(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& art,
                        Vec3 pos, Vec2 size, game::ContinueController* listener) {
  eng::GameObject* b = node(e, parent, name, pos);
  sprite(*b, art, size, 73);
  if (listener) {
    pickBox(*b, size);
    b->addComponent<game::ContinueMenuButton>()->mListener = listener;
  }
  return b;
}

// The plate of the result screen's video reward: the coins won in two digits, with rays behind. It follows the
// main camera in front of the result screen and closes at a tap or by itself.
void buildAdsRewardPlate(eng::Engine& e, game::Ads& ads) {
  eng::GameObject* root = node(e, nullptr, "AdsRewardRoot", {0, 0, -9.f});
  root->addComponent<game::HudFollower>();
  eng::GameObject* rays = node(e, root, "Coin_Effect", {0, 0.5f, 0.3f});
  sprite(*rays, "ui/result_reward_rays", {12.f, 12.f}, 94);
  rays->setActive(false);
  eng::GameObject* plate = node(e, root, "Ads_Reward_Plate", {0, 0.5f, 0});
  sprite(*plate, "ui/result_reward_plate", {9.5f, 6.8f}, 95);
  pickBox(*plate, {14.f, 25.f});
  // "+" against its number, as on the gift plates, and the whole amount centred under the caption.
  sprite(*node(e, plate, "Coin", {-1.2f, -0.3f, -0.05f}), "ui/icon_coin", {1.3f, 1.3f}, 96);
  sprite(*node(e, plate, "Plus", {-0.1f, -0.3f, -0.05f}), "font/digit_plus", {0.7f, 0.85f}, 96);
  ads.mCoinRenderList[1] = sprite(*node(e, plate, "Tens", {0.6f, -0.3f, -0.05f}), "font/digit_2", {0.8f, 1.1f}, 96);
  ads.mCoinRenderList[0] = sprite(*node(e, plate, "Units", {1.4f, -0.3f, -0.05f}), "font/digit_0", {0.8f, 1.1f}, 96);
  plate->addComponent<game::ResultPlateCloser>()->mAlsoHide.emplace_back(rays);
  for (eng::GameObject* o : {plate, rays}) {
    o->addComponent<PanelPop>();
    o->addComponent<PanelLeave>();
  }
  plate->setActive(false);
  ads.mRewardObject = plate;
  ads.mConinEffect = rays;
}

}  // namespace

void buildContinue(eng::Engine& e) {
  eng::GameObject* adsObj = e.createObject("Ads");
  auto* ads = adsObj->addComponent<game::Ads>();
  ads->mDbgFlg = false;  // the platform's video service plays the videos
  for (int d = 0; d < 10; ++d) ads->mCoinSpriteList[size_t(d)] = "font/digit_" + std::to_string(d);
  buildAdsRewardPlate(e, *ads);

  eng::GameObject* root = node(e, nullptr, "ContinueRoot", {0, 0, -30.f});
  root->addComponent<game::HudFollower>();
  eng::GameObject* tipsPanel = node(e, root, "TipsObject", {0, 0, 0});
  tipsPanel->addComponent<PanelPop>();
  tipsPanel->addComponent<PanelLeave>();

  eng::GameObject* menu = node(e, tipsPanel, "ContinueMenu", {0, 0, 0});
  auto* cc = menu->addComponent<game::ContinueController>();
  sprite(*node(e, menu, "ContinueBackdrop", {0, 0, 0.4f}), "sprite/white", {16.f, 27.f}, 70)->color =
      eng::Color{0.02f, 0.01f, 0.08f, 0.6f};
  sprite(*node(e, menu, "ContinueCard", {0, 0.4f, 0.3f}), "ui/continue_panel", {11.5f, 15.5f}, 71);

  auto* adBtn = menu->addComponent<game::ContinueAdsButton>();
  adBtn->mOnButton = button(e, menu, "Ads_Button_on", "ui/continue_video_on", {0, 0.9f, 0.1f}, kButton, cc);
  adBtn->mOffButton = button(e, menu, "Ads_Button_off", "ui/continue_video_off", {0, 0.9f, 0.1f}, kButton, nullptr);

  auto* coinBtn = menu->addComponent<game::ContinueCoinButton>();
  const Vec3 coinPos{0, -1.7f, 0.1f};
  auto coin = [&](int price, bool on) {
    const std::string art = "ui/continue_coin_" + std::to_string(price) + (on ? "_on" : "_off");
    return button(e, menu, on ? "Coin_Button_on" : "Coin_Button_off", art, coinPos, kButton, on ? cc : nullptr);
  };
  coinBtn->m20On = coin(20, true);
  coinBtn->m20Off = coin(20, false);
  coinBtn->m30On = coin(30, true);
  coinBtn->m30Off = coin(30, false);
  coinBtn->m50On = coin(50, true);
  coinBtn->m50Off = coin(50, false);

  eng::GameObject* next = button(e, menu, "Next_button", "ui/continue_next", {0, -5.0f, 0.1f}, {6.f, 1.6f}, cc);
  cc->m_AdButton = adBtn;
  cc->m_CoinBuntton = coinBtn;
  cc->m_GoButton = next;
  cc->m_AdsSE = game::SoundManager::SE::ADS;
  cc->m_CoinSE = game::SoundManager::SE::BUY;
  cc->m_AdsSeDelay = 0.2f;
  cc->m_CoinSeDelay = 0.5f;

  // The tips controller is one of the game system's singletons; the offer's objects are handed to it here.
  game::TipsController* tips = nullptr;
  if (eng::GameObject* sys = e.find("GameSystem")) tips = sys->getComponent<game::TipsController>();
  if (!tips) tips = root->addComponent<game::TipsController>();
  tips->mTipsPanel = tipsPanel;
  tips->mContinueController = cc;
  for (int i = 0; i < kTipCount; ++i) {
    eng::GameObject* tip = node(e, tipsPanel, "Tips_" + std::to_string(i), {0, 3.7f, 0.1f});
    sprite(*tip, "ui/continue_tip_" + std::to_string(i), {10.2f, 3.19f}, 73);
    tip->setActive(false);
    tips->TipsObject.emplace_back(tip);
  }

  menu->setActive(false);
  tipsPanel->setActive(false);
}

}  // namespace content
