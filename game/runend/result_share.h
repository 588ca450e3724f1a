#pragma once
// Sharing a run from the result screen, and the leaderboard client. The result screen captures a region of the
// screen shortly after it opens, shows it on the share board and writes it as "SS.png" in the data folder; the
// share button hands the share text, the store link and that image to the platform's share sheet. The
// leaderboard client never signs in, so ranking has no visible effect.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace eng {
class Engine;
enum class PlatformKind;
}  // namespace eng

namespace game {

// The share image, "SS.png" in the data folder. The desktop keeps it there too rather than in whatever folder the
// program was started from, which the title start-up would otherwise clean of any "SS.png".
std::string ShareImagePath(const eng::Engine& e);
// "Score:<s>\nStage:<n>\n#ぺとらかむい\n#tolvaring"; Android adds a final newline.
std::string ShareText(std::int64_t score, int stage, eng::PlatformKind platform);
// The title start-up removes an earlier run's share image, so it is never shared by mistake.
void DeleteShareImage(const eng::Engine& e);

// The screen region the share image takes, in pixels with the origin at the top left.
struct ShareRegion {
  int x = 0, y = 0, width = 0, height = 0;
};
// ScreenShotSize scales a 9:16 band (the whole width on a narrower screen), centred ScreenPos screens off the
// middle (y up).
ShareRegion ShareScreenRegion(int screenWidth, int screenHeight, eng::Vec2 shotSize, eng::Vec2 screenPos);

// A picture made at run time: the texture path it is registered under and its size in world units.
struct RuntimeSprite {
  std::string path;
  eng::Vec2 size{};
};

class ResultShareBoard : public eng::Component {
 public:
  ENG_CLONEABLE(ResultShareBoard)
  eng::Ref<eng::GameObject> m_ScreenShot, m_Board, m_FlashEffect;
  // With `flash` the board comes in with the camera flash, as when the photo is taken.
  void Init(const RuntimeSprite& sprite, bool flash = true);
  void remapRefs(const eng::CloneMap& m) override {
    m.fix(m_ScreenShot);
    m.fix(m_Board);
    m.fix(m_FlashEffect);
  }
};

class ResultShareButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultShareButton)
  void ButtonClick();

 private:
  eng::Task Share();
};

class ResultRankingButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultRankingButton)
  void ButtonClick() {}
};

class Ranking : public MySingletonObjectBase<Ranking> {
 public:
  using Callback = std::function<void(bool)>;
  bool mIsAuth = false;
  // No sign-in is attempted: the leaderboard stays out of reach.
  void Auth() {}
  void ShowLeaderBoardForIPhone();
  void ReportDataForIPhone(std::string_view leaderboard_id, std::int64_t score, Callback call_back = {});
};

}  // namespace game
