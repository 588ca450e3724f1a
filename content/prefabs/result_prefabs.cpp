// The result screen, instantiated by the game flow under "MenuObject" when a run ends without a continue: the
// card with score, best score and stage record, the share board, the seven-day gift strip with its day marker
// and plates, the gift and video buttons, share / ranking / options / hints, the life-limit notice and the start
// button. It follows the main camera (the one the touch input casts from), in front of the HUD and behind the
// touch plane (z -10) so the input's rays reach the menu buttons too.
#include <string>

#include "content/build_helpers.h"
#include "content/prefabs/menu_paths.h"
#include "content/scenes/juice.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_controller.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/menu/result_map_route.h"
#include "game/runend/result_controller.h"
#include "game/runend/result_parts.h"
#include "game/runend/result_retry_button.h"
#include "game/runend/result_share.h"
#include "game/score/hud_follower.h"
#include "game/score/result_high_score_counter.h"
#include "game/score/result_score_counter.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kFrontZ = -8.f;
constexpr Vec2 kWideButton{8.5f, 1.7f};
constexpr Vec2 kRoundButton{2.3f, 2.7f};
constexpr float kGiftStripWidth = 11.2f;

// A button that reports to the result controller.
eng::GameObject* listenerButton(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                                const std::string& art, Vec3 pos, Vec2 size, game::ResultController* rc) {
  eng::GameObject* b = node(e, parent, name, pos);
  sprite(*b, art, size, 73);
  pickBox(*b, size);
  b->addComponent<game::ResultButton>()->mListener = rc;
  return b;
}

// A greyed-out twin: a pick box so the press lands somewhere, no reaction.
eng::GameObject* inertButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& art,
                             Vec3 pos, Vec2 size) {
  eng::GameObject* b = node(e, parent, name, pos);
  sprite(*b, art, size, 73);
  pickBox(*b, size);
  return b;
}

// A plate that pops in, closes at a tap or by itself and leaves; it takes every press while shown (the buttons
// are locked then).
void plate(eng::GameObject& p, const std::string& art) {
  p.setLocalPosition({0, 0.5f, -0.6f});
  sprite(p, art, {9.5f, 6.8f}, 90);
  pickBox(p, {14.f, 25.f});
  p.addComponent<game::ResultPlateCloser>();
  p.addComponent<PanelPop>();
  p.addComponent<PanelLeave>();
  p.setActive(false);
}

// A "+N" amount with an icon: two digit renderers, ones last.
game::NumberRow amount(eng::Engine& e, eng::GameObject* parent, const std::string& icon, Vec3 pos) {
  sprite(*node(e, parent, "Icon", pos), icon, {0.9f, 0.9f}, 92);
  sprite(*node(e, parent, "Plus", pos + Vec3{0.75f, 0, 0}), "font/digit_plus", {0.5f, 0.6f}, 92);
  game::NumberRow row;
  for (int i = 0; i < 2; ++i)
    row.emplace_back(sprite(*node(e, parent, "Digit" + std::to_string(i), pos + Vec3{1.25f + 0.5f * float(i), 0, 0}),
                            "font/digit_0", {0.55f, 0.75f}, 92));
  return row;
}

std::string giftPlatePath(int day) { return kResultGiftPlatePath + std::to_string(day + 1); }

void buildGift(eng::Engine& e, eng::GameObject* front, game::ResultController* rc) {
  // Login days: the strip and one marker per day over its bubble.
  eng::GameObject* days = node(e, front, "LoginDays", {0, 0.6f, 0.1f});
  sprite(*days, "ui/result_gift_strip", {kGiftStripWidth, 1.6f}, 72);
  auto* giftDay = days->addComponent<game::ResultGiftDay>();
  for (int d = 0; d < 7; ++d) {
    const float x = -kGiftStripWidth / 2 + kGiftStripWidth / 7.f * (float(d) + 0.5f);
    eng::GameObject* m = node(e, days, "Day_" + std::to_string(d + 1), {x, 0, -0.05f});
    sprite(*m, "ui/result_day_marker", {1.6f, 1.6f}, 74);
    giftDay->mLoginNumberList.emplace_back(m);
  }
  rc->mLoginDayNumber = giftDay;

  eng::GameObject* gift = node(e, front, "GiftButton", {0, -1.35f, 0.1f});
  auto* giftButton = gift->addComponent<game::ResultGiftButton>();
  eng::GameObject* on = listenerButton(e, gift, "Gift_Button_on", "ui/result_gift_on", {}, kWideButton, rc);
  on->addComponent<game::GiftOnController>();
  eng::GameObject* off = inertButton(e, gift, "Gift_Button_off", "ui/result_gift_off", {}, kWideButton);
  off->addComponent<game::GiftOffController>();
  giftButton->mGiftOnButton = on;
  giftButton->mGiftOffButton = off;
  rc->mGiftButton = giftButton;

  // The plates of the seven days, with their amounts from the bonus lists, and rays behind the one taken.
  eng::GameObject* plates = node(e, front, "RewardPlates", {0, 0, 0});
  auto* rewardPlate = plates->addComponent<game::ResultRewardPlate>();
  eng::GameObject* rays = node(e, plates, "GiftEffect", {0, 0.5f, -0.5f});
  sprite(*rays, "ui/result_reward_rays", {12.f, 12.f}, 89);
  rays->addComponent<PanelPop>();
  rays->addComponent<PanelLeave>();
  rays->setActive(false);
  rewardPlate->mRewardPlateList.resize(7);
  for (int d = 0; d < 7; ++d)
    rewardPlate->mRewardPlatePrefabList.emplace_back(e.resources().loadTemplate(giftPlatePath(d)));
  rewardPlate->mEffectObject = rays;
  rc->mRewardPlate = rewardPlate;
}

// The plate of day d (0 first) with its amounts; the result copies it in when that day's gift shows.
void buildGiftPlate(eng::Engine& e, eng::GameObject& p, int d) {
  plate(p, "ui/result_gift_plate_" + std::to_string(d));
  auto* a = p.addComponent<game::ResultGiftAmount>();
  a->mDay = d;
  a->mCoinDigits = amount(e, &p, "ui/icon_coin", {-3.6f, -0.4f, -0.05f});
  // Mirrored about the present box in the middle, clear of it on both sides.
  a->mStarDigits = amount(e, &p, "ui/icon_star", {2.05f, -0.4f, -0.05f});
}

void buildShare(eng::Engine& e, eng::GameObject* front, game::ResultController* rc) {
  eng::GameObject* board = node(e, front, "ShareBoard", {3.75f, 3.35f, 0.05f});
  auto* sb = board->addComponent<game::ResultShareBoard>();
  eng::GameObject* paper = node(e, board, "Board", {0, 0, 0.01f});
  sprite(*paper, "ui/result_share_board", {3.1f, 3.55f}, 74);
  paper->setActive(false);
  eng::GameObject* shot = node(e, board, "ScreenShot", {0, 0.1f, 0});
  // The capture is 2.56 units tall; the board shows it at 0.95 of that.
  shot->setLocalScale({0.95f, 0.95f, 1});
  sprite(*shot, "", {1, 1}, 75);
  shot->setActive(false);
  eng::GameObject* flash = node(e, board, "Flash", {0, 0, -0.02f});
  sprite(*flash, "sprite/white", {3.3f, 3.75f}, 76);
  flash->addComponent<game::FlashFade>();
  flash->setActive(false);
  sb->m_Board = paper;
  sb->m_ScreenShot = shot;
  sb->m_FlashEffect = flash;
  rc->mShareBoard = board;
}

void buildResultMenu(eng::Engine& en, eng::GameObject& root) {
  root.addComponent<game::HudFollower>();
  // The controller builds the screen on its first frame, a frame after the copy was made and drawn: the screen
  // stays hidden until then, and while most of the leave of what it replaces plays (the continue offer's, or the
  // options' and hints' with their look-only copy after them), if one does.
  auto* pop = root.addComponent<PanelPop>();
  pop->delay = 0.3f;
  pop->delayForLeaves = true;
  pop->fromScale = 0.88f;
  // Opening the options, the hints or the map from here removes the screen 0.05 s after the tap, and first
  // switches off the part that holds the tapped button (the row of round buttons, or the whole front for the
  // start button): each leaves on a look-only copy instead of vanishing, the screen's as the last.
  auto* leave = root.addComponent<PanelLeave>();
  leave->whenDestroyed = true;
  auto* rc = root.addComponent<game::ResultController>();
  rc->mLimitUpSe = game::SoundManager::SE::LIMIT_UP;
  rc->mSeDelayTime = 0.8f;

  eng::GameObject* front = node(en, &root, "ResultFront", {0, 0, kFrontZ});
  front->addComponent<PanelLeave>();
  sprite(*node(en, front, "ResultBackdrop", {0, 0, 0.4f}), "sprite/white", {16.f, 27.f}, 70)->color =
      eng::Color{0.02f, 0.01f, 0.08f, 0.6f};
  sprite(*node(en, front, "ResultCard", {0, -0.45f, 0.3f}), "ui/result_card", {12.6f, 19.f}, 71);

  // Life-limit notice above the card, one banner per step.
  // Between the card's top and the HUD bar, narrow enough to leave the bar's best score under its left end clear.
  eng::GameObject* notice = node(en, front, "MaxLifeNotice", {0, 9.75f, 0.1f});
  auto* mln = notice->addComponent<game::ResultMaxLifeNotice>();
  for (int n = 1; n <= 5; ++n) {
    eng::GameObject* o = node(en, notice, "LimitLife_" + std::to_string(n), {});
    sprite(*o, "ui/result_limit_" + std::to_string(n), {8.4f, 1.26f}, 78);
    mln->mLimitLifeObjectArray.emplace_back(o);
  }
  notice->setActive(false);
  rc->mMaxLifeNotice = mln;

  // Score with its planet icon and the record badge; the best score; the stage record.
  // PlanetScore hangs from the root: the record badge is found by its path from there.
  eng::GameObject* planetScore = node(en, &root, "PlanetScore", {0.6f, 6.3f, kFrontZ + 0.1f});
  auto* score = digits<game::ResultScoreCounter>(en, planetScore, "ResultScoreCounter", {}, 1.9f);
  eng::GameObject* icon = node(en, planetScore, "Planet_Icon", {-4.6f, 0, 0});
  sprite(*icon, "ui/result_score_icon", {2.0f, 2.0f}, 73);
  score->Icon = icon;
  eng::GameObject* record = node(en, icon, "Result_Effect", {0.4f, -1.0f, -0.05f});
  sprite(*record, "font/new_record", {3.4f, 0.71f}, 77);
  record->setActive(false);

  eng::GameObject* best = node(en, front, "BestScore", {-1.5f, 4.2f, 0.1f});
  auto* high = digits<game::ResultHighScoreCounter>(en, best, "ResultHighScoreCounter", {0.5f, 0, 0}, 1.2f);
  eng::GameObject* crown = node(en, best, "Best_Icon", {-2.6f, 0, 0});
  sprite(*crown, "ui/result_best_icon", {1.3f, 1.3f}, 73);
  high->Icon = crown;

  eng::GameObject* stage = node(en, front, "StageRecordRow", {-1.5f, 2.55f, 0.1f});
  sprite(*node(en, stage, "StageWord", {-2.3f, 0, 0}), "ui/result_stage_word", {2.4f, 0.77f}, 73);
  eng::GameObject* rec = node(en, stage, "StageRecord", {0.9f, 0, 0});
  auto* sr = rec->addComponent<game::ResultStageRecord>();
  for (int d = 0; d < 10; ++d) sr->SpriteList.push_back("font/digit_" + std::to_string(d));
  for (int k = 0; k < 4; ++k) {
    eng::GameObject* n = node(en, rec, "Number_" + std::to_string(k), {0.666f * float(k), 0, 0});
    sprite(*n, "font/digit_0", {0.6f, 0.8f}, 73);
    sr->NumberList.emplace_back(n);
  }
  rc->mStageRecord = sr;

  buildShare(en, front, rc);
  buildGift(en, front, rc);

  // The coin video.
  eng::GameObject* video = node(en, front, "AdsButton", {0, -3.2f, 0.1f});
  auto* ab = video->addComponent<game::ResultAdsButton>();
  ab->mAdsOnButton = listenerButton(en, video, "Ads_Button_on", "ui/result_video_on", {}, kWideButton, rc);
  ab->mAdsOffButton = inertButton(en, video, "Ads_Button_off", "ui/result_video_off", {}, kWideButton);
  // The usable button pops in when the result offers the video.
  menu::popIn<game::MenuStartMoveObjectController>(*ab->mAdsOnButton.get(), 0.1f)->IsGameStartAnimation = true;
  ab->mAdsOnButton->setActive(false);
  rc->mAdsButton = ab;

  // Share, ranking, options, hints.
  eng::GameObject* row = node(en, front, "ButtonRow", {0, -5.45f, 0.1f});
  row->addComponent<PanelLeave>();
  eng::GameObject* share = listenerButton(en, row, "Share_Button", "ui/result_share", {-4.2f, 0, 0}, kRoundButton, rc);
  rc->mShareButton = share->addComponent<game::ResultShareButton>();
  eng::GameObject* rank = listenerButton(en, row, "Rank_Button", "ui/result_rank", {-1.4f, 0, 0}, kRoundButton, rc);
  rc->mRankButton = rank->addComponent<game::ResultRankingButton>();
  eng::GameObject* option = node(en, row, "Result_Option_Button", {1.4f, 0, 0});
  sprite(*option, "ui/result_option", kRoundButton, 73);
  option->addComponent<eng::SphereCollider>()->radius = 1.1f;
  option->addComponent<game::MenuController>()->GoToNextMenu = en.resources().loadTemplate(kResultOptionMenuPath);
  rc->mOptionButton = option;
  eng::GameObject* hints = node(en, row, "Result_Hints_Button", {4.2f, 0, 0});
  sprite(*hints, "ui/result_hints", kRoundButton, 73);
  pickBox(*hints, kRoundButton);
  hints->addComponent<game::MenuController>()->GoToNextMenu = en.resources().loadTemplate(kResultHintsMenuPath);

  // The start button: a fresh run, or the stage map when the result routes it there.
  eng::GameObject* start = node(en, front, "Result_Start_Button", {0, -8.1f, 0.1f});
  sprite(*start, "ui/button_play_again", {7.5f, 2.0f}, 73);
  pickBox(*start, {7.5f, 2.0f});
  start->addComponent<game::ResultRetryButton>();
  rc->mBackButton = start;
  // The stage map, for a start that goes through it; the route then hands the tap to the menu navigation.
  rc->StageMapPrefab = en.resources().loadTemplate(kStageMapPath);
  start->addComponent<game::ResultMapRoute>()->mStageMap = rc->StageMapPrefab;
}

// The result's option and hint panels are the title's, with a back button that brings the result back (a fresh
// copy: opening the panel removed the old one). Going back removes the panel 0.05 s after the tap, in the middle
// of its leave animation; the rest of the leave plays on the panel's look-only copy.
void linkBackToResult(eng::Engine& en, game::MenuController* back) {
  back->GoToNextMenu = en.resources().loadTemplate(kResultMenuPath);
}

}  // namespace

void registerResultPrefabs(eng::Engine& e) {
  e.resources().registerTemplate(kResultMenuPath, buildResultMenu);
  for (int d = 0; d < 7; ++d)
    e.resources().registerTemplate(giftPlatePath(d),
                                   [d](eng::Engine& en, eng::GameObject& root) { buildGiftPlate(en, root, d); });
  e.resources().registerTemplate(kResultOptionMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    linkBackToResult(en, buildOptionPanel(en, root, "Option_Result_Close_Button"));
  });
  e.resources().registerTemplate(kResultHintsMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    linkBackToResult(en, buildHintsPanel(en, root, "Result_Hints_Close_Button"));
  });
}

}  // namespace content
