/*
 * Works out which pixels the share photo covers, shows the photo on its board and passes it on
 * with a text and a link. The share task and the photo meet only through the file at
 * ShareImagePath: the task polls until that file exists. Leaderboard calls do nothing while
 * mIsAuth is false.
 */
#include "game/runend/result_share.h"

#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/leaderboard.h"
#include "engine/services/platform.h"
#include "engine/services/share_sheet.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"

namespace game {

namespace fs = std::filesystem;

std::string ShareImagePath(const eng::Engine& e) {
  if (const eng::Platform* p = e.service<eng::Platform>()) return p->dataPath("SS.png");
  return "SS.png";
}

std::string ShareText(std::int64_t score, int stage, eng::PlatformKind platform) {
  std::string t = "Score:" + std::to_string(score) + "\nStage:" + std::to_string(stage) + "\n#ぺとらかむい\n#tolvaring";
  if (platform == eng::PlatformKind::Android) t += "\n";
  return t;
}

void DeleteShareImage(const eng::Engine& e) {
  std::error_code ec;
  const fs::path p = ShareImagePath(e);
  // The error_code overloads keep a failed check or removal from throwing; an absent file leaves
  // ec clear and logs nothing.
  if (fs::exists(p, ec)) fs::remove(p, ec);
  if (ec) eng::log::warn("cannot remove " + p.string() + ": " + ec.message());
}

// For 640 x 960, shotSize (1, 0.6) and screenPos (0, 0.1), the band is 540 wide and the region 540
// x 576. Its centre is (320, 576) from the bottom left, so x is 50, the bottom edge 288, and y
// from the top 960 - (288 + 576) = 96.
ShareRegion ShareScreenRegion(int W, int H, eng::Vec2 shotSize, eng::Vec2 screenPos) {
  // In single precision like the tuning values themselves: 960 x 0.6f is 576 there, 576.00002 in double.
  const float w = float(W) / float(H) >= 0.5625f ? 0.5625f * float(H) : float(W);
  ShareRegion r;
  r.width = int(std::ceil(w * shotSize.x));
  r.height = int(std::ceil(float(H) * shotSize.y));
  const double cx = double(W) / 2 + double(W) * double(screenPos.x);
  const double cy = double(H) / 2 + double(H) * double(screenPos.y);  // from the bottom edge
  r.x = int(std::lround(cx - r.width / 2.0));
  const int bottom = int(std::lround(cy - r.height / 2.0));
  r.y = H - (bottom + r.height);
  return r;
}

// ---- ResultShareBoard ----

void ResultShareBoard::Init(const RuntimeSprite& sprite, bool flash) {
  if (eng::GameObject* b = m_Board.get()) b->setActive(true);
  // Without flash the effect object is left as it is, not switched off.
  if (eng::GameObject* f = m_FlashEffect.get(); f && flash) f->setActive(true);
  if (eng::GameObject* s = m_ScreenShot.get()) {
    s->setActive(true);
    if (auto* r = s->getComponent<eng::SpriteRenderer>()) {
      r->sprite = sprite.path;
      r->size = sprite.size;
    }
  }
}

// ---- ResultShareButton ----

void ResultShareButton::ButtonClick() {
  // One share at a time: a second tap while one waits for the image does not share twice.
  stopTask("Share");
  // The name is what stopTask finds it by; a second tap starts the waiting over.
  startTask(Share(), "Share");
}

eng::Task ResultShareButton::Share() {
  co_await eng::WaitSeconds{1.0};
  eng::Engine& e = engine();
  const eng::Platform* platform = e.service<eng::Platform>();
  const eng::PlatformKind kind = platform ? platform->kind() : eng::PlatformKind::Other;
  const Gamesetting* gs = Gamesetting::Instance();
  const SaveData* save = SaveData::Instance();
  // The desktop stands in for a phone and shares as one does (the iPhone's text and link).
  const std::string link = gs ? (kind == eng::PlatformKind::Android ? gs->AndroidApplyURL() : gs->iPhoneApplyURL())
                              : std::string();
  const std::string image = ShareImagePath(e);
  // Score and stage are read before the wait for the file, so later changes to the save data do
  // not reach the text.
  const std::string text = ShareText(save ? save->ResultTmpScore() : 0, save ? save->ClearStageCount() : 0, kind);
  // The image is written a frame after the capture, 1.5 s into the result screen.
  for (;;) {
    // A failed check counts as not there yet and is tried again next frame.
    std::error_code ec;
    if (fs::exists(image, ec)) break;
    co_await eng::NextFrame{};
  }
  // The file exists as soon as it is created, not once it is complete, so this second leaves time
  // for the writing.
  co_await eng::WaitSeconds{1.0};
  if (eng::ShareSheet* sheet = engine().service<eng::ShareSheet>()) sheet->share(text, link, image);
  co_await eng::NextFrame{};
}

// ---- Ranking ----

void Ranking::ShowLeaderBoardForIPhone() {
  if (!mIsAuth) return;
  if (eng::Leaderboard* lb = engine().service<eng::Leaderboard>()) lb->show();
}

void Ranking::ReportDataForIPhone(std::string_view leaderboard_id, std::int64_t score, Callback call_back) {
  if (!mIsAuth) return;
  eng::Leaderboard* lb = engine().service<eng::Leaderboard>();
  if (!lb) return;
  // Calling an empty std::function throws, so a logging one takes its place. The early returns
  // above never call call_back.
  if (!call_back) call_back = [](bool ok) { eng::log::info(ok ? "スコア送信成功" : "スコア送信失敗"); };
  lb->report(score, leaderboard_id, std::move(call_back));
}

}  // namespace game
