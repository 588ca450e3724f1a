// The play HUD (score, best, coins, the life star, the pause button and the pause panel), the field's map root
// and the field's own singletons (test field, stop penalty, score pop-ups).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/build_helpers.h"
#include "content/data/table_cache.h"
#include "content/scenes/juice.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/gamesetting.h"
#include "game/life/life.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/runend/button_pause.h"
#include "game/runend/pause_manager.h"
#include "game/score/clear_bonus_manager.h"
#include "game/score/combo_number_manager.h"
#include "game/score/counters.h"
#include "game/score/hud_follower.h"
#include "game/stage/map_object_manager.h"
#include "game/stage/penalty_controller.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// The HUD is drawn by the main camera and follows it (see HudFollower), in front of the field (z 0) and behind
// the touch plane (z -10) so the input's rays reach its buttons.
constexpr float kHudZ = -5.f;
constexpr float kTopY = 11.45f;  // centre line of the top bar (the picture's half-height is 12.44)

void buildPausePanel(eng::Engine& e, eng::GameObject* hud, game::PauseManager* pm, float gameSpeed) {
  eng::GameObject* menu = node(e, hud, "PauseMenu", {0, 0.5f, -1.f});
  eng::GameObject* bg = node(e, menu, "PauseBackdrop", {0, -0.5f, 0.3f});
  sprite(*bg, "sprite/white", {16.f, 27.f}, 60)->color = Color{0.02f, 0.01f, 0.08f, 0.6f};
  eng::GameObject* panel = node(e, menu, "PausePanel", {0, 0, 0.2f});
  sprite(*panel, "ui/panel_pause", {10.f, 7.5f}, 61);
  eng::GameObject* text = node(e, menu, "PauseText", {0, 1.1f, 0});
  sprite(*text, "ui/pause_text", {7.6f, 1.22f}, 62);
  eng::GameObject* rubi = node(e, menu, "PauseHint", {0, 0.1f, 0});
  sprite(*rubi, "ui/pause_hint", {7.6f, 0.76f}, 62);
  eng::GameObject* resume = node(e, menu, "ResumeButton", {0, -1.7f, 0});
  sprite(*resume, "ui/button_resume", {4.6f, 1.69f}, 62);
  pickBox(*resume, {4.6f, 1.69f});
  resume->addComponent<game::ButtonPause>()->GameSpeed = gameSpeed;
  // The count-down takes the resume button's place, below the panel's text.
  eng::GameObject* digit = node(e, menu, "CountDown", {0, -1.95f, -0.5f});
  auto* timer = sprite(*digit, "ui/countdown_3", {1.55f, 1.94f}, 70);
  menu->addComponent<PanelPop>();
  menu->addComponent<PanelLeave>();

  pm->MenuObject = menu;
  pm->MenuBg = bg;
  pm->MenuTitle = panel;
  pm->MenuText = text;
  pm->TextRubi = rubi;
  pm->MenuButtonObject = resume;
  pm->TimerNumSprite = timer;
  pm->SpriteNum = {"", "ui/countdown_1", "ui/countdown_2", "ui/countdown_3"};
}

// The milestones of one parse of the file, checked: the entries kept (with their place in the file, which names
// the banner) and what was wrong, in the file's order.
struct Milestones {
  struct Entry {
    size_t index;
    game::ClearBonusManager::BonusParameter p;
    const char* art;
  };
  std::vector<Entry> entries;
  std::vector<std::string> warnings;
};

Milestones checkMilestones(const nlohmann::json& doc, const char* file) {
  using Types = game::ClearBonusManager::BonusTypes;
  Milestones out;
  if (!doc.is_object() || !doc.contains("milestones") || !doc["milestones"].is_array()) {
    out.warnings.push_back(std::string(file) + ": field \"milestones\" must be an array");
    return out;
  }
  const auto& list = doc["milestones"];
  int last = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& m = list[i];
    auto where = [&] { return std::string(file) + ": milestone " + std::to_string(i) + ": "; };
    auto intField = [&](const char* name, int min, int& value) {
      if (!m.is_object() || !m.contains(name) || !m[name].is_number_integer() || m[name].get<long long>() < min ||
          m[name].get<long long>() > 2147483647LL) {
        out.warnings.push_back(where() + "field \"" + name + "\" must be a whole number from " + std::to_string(min) +
                               " to 2147483647");
        return false;
      }
      value = m[name].get<int>();
      return true;
    };
    game::ClearBonusManager::BonusParameter p;
    if (!intField("ClearCount", last + 1, p.ClearCount) || !intField("Num", 1, p.Num)) continue;
    const std::string type = m.contains("Type") && m["Type"].is_string() ? m["Type"].get<std::string>() : "";
    struct Kind {
      const char* name;
      Types type;
      const char* art;
    };
    static const Kind kinds[] = {{"Life", Types::Life, "ui/bonus_life"},
                                 {"StarChip", Types::StarChip, "ui/bonus_star"},
                                 {"Coin", Types::Coin, "ui/bonus_coin"}};
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
      if (type == k.name) kind = &k;
    if (!kind) {
      out.warnings.push_back(where() + "field \"Type\" must be \"Life\", \"StarChip\" or \"Coin\"");
      continue;
    }
    p.Type = kind->type;
    last = p.ClearCount;
    out.entries.push_back({i, p, kind->art});
  }
  return out;
}

constexpr const char* kMilestoneFile = "data/clear_bonus.json";

// The checked milestones of the file as it is now, checked once per parse of it; null (with `err` set) when it
// cannot be read or parsed.
const Milestones* checkedMilestones(const std::string& path, std::string& err) {
  std::uint64_t version = 0;
  const nlohmann::json* parsed = content::cachedJson(path, err, version);
  if (!parsed) return nullptr;
  static std::uint64_t checkedVersion = 0;
  static Milestones checked;
  if (checkedVersion != version) {
    checked = checkMilestones(*parsed, kMilestoneFile);
    checkedVersion = version;
  }
  return &checked;
}

// The score milestones from data/clear_bonus.json, each with its own banner. A bad entry is reported with the
// file, the entry and the field (always printed, as bad outside input is), and left out; a missing or unreadable
// file leaves the run without milestones. Every build reports again.
void buildMilestones(eng::Engine& e, eng::GameObject* hud, game::ClearBonusManager* bonus) {
  const std::string path = e.resources().findFile("data/clear_bonus", ".json");
  if (path.empty()) return;
  std::string err;
  const Milestones* checked = checkedMilestones(path, err);
  if (!checked) {
    eng::log::warn(std::string(kMilestoneFile) + ": " + err);
    return;
  }
  for (const std::string& w : checked->warnings) eng::log::warn(w);
  bonus->mBonusParameterList.reserve(checked->entries.size());
  for (const Milestones::Entry& m : checked->entries) {
    eng::GameObject* banner = node(e, hud, "BonusBanner" + std::to_string(m.index), {0, 8.6f, -0.5f});
    sprite(*banner, m.art, {6.4f, 1.6f}, 30);
    banner->setActive(false);
    bonus->mBonusParameterList.push_back(m.p);
    bonus->mBonusParameterList.back().DispObject = banner;
  }
}

}  // namespace

void primeMilestones(eng::Engine& e) {
  const std::string path = e.resources().findFile("data/clear_bonus", ".json");
  std::string err;
  if (!path.empty()) (void)checkedMilestones(path, err);
}

void buildHud(eng::Engine& e) {
  eng::GameObject* sys = e.find("GameSystem");
  const game::Gamesetting* gs = sys ? sys->getComponent<game::Gamesetting>() : nullptr;
  // The pause buttons write their speed into the field's drift speed; keep the authored drift.
  const float gameSpeed = gs ? gs->_MapRootMoveSpeed : 1.f;

  // Everything the field places lives under the map root; the swing's scene may already have made it.
  if (!e.findWithTag("MapRoot")) e.createObject("MapRoot")->setTag("MapRoot");

  // Planets learn that the anchor touched them from its trigger overlap; give the marker one if the play
  // field has not (it rides on the marker's kinematic body).
  if (eng::GameObject* mark = e.findWithTag("Anchor"); mark && !mark->getComponent<eng::Collider2D>()) {
    auto* t = mark->addComponent<eng::CircleCollider2D>();
    t->isTrigger = true;
    t->radius = 0.3f;
  }

  eng::GameObject* field = e.createObject("FieldSystem");
  field->addComponent<game::MapObjectManager>();
  auto* pops = field->addComponent<game::ComboNumberManager>();
  for (int d = 0; d < 10; ++d) pops->numberSprites[size_t(d)] = "font/digit_" + std::to_string(d);

  eng::GameObject* hud = e.createObject("Hud");
  hud->setLocalPosition({0, 0, kHudZ});
  hud->addComponent<game::HudFollower>();

  eng::GameObject* bar = node(e, hud, "HudBar", {0, 11.41f, 0.5f});
  sprite(*bar, "ui/hud_bar", {14.f, 2.07f}, 10);
  // The bar's picture is see-through; a dark band behind it keeps the field from showing through the HUD.
  sprite(*node(e, bar, "HudBarBacking", {0, 0.1f, 0.01f}), "sprite/white", {14.f, 1.9f}, 9)->color =
      Color::rgba8(22, 14, 52, 235);

  // Score, left-aligned after its star; the best score below it in gold.
  eng::GameObject* star = node(e, hud, "ScoreIcon", {-6.2f, kTopY, 0});
  sprite(*star, "ui/icon_star", {0.95f, 0.95f}, 12);
  digits<game::StarCounter>(e, hud, "StarCounter", {-5.35f, kTopY, 0}, 1.35f);
  eng::GameObject* best = node(e, hud, "BestLabel", {-5.85f, 10.25f, 0});
  sprite(*best, "font/best_word", {1.2f, 0.48f}, 12);
  auto* top = digits<game::TopScoreCounter>(e, hud, "TopScoreCounter", {-4.95f, 10.25f, 0}, 0.8f);
  top->m_Color = Color::rgba8(255, 214, 90);

  // Coins, right-aligned against the pause button.
  eng::GameObject* coin = node(e, hud, "CoinIcon", {3.f, kTopY, 0});
  sprite(*coin, "ui/icon_coin", {0.85f, 0.85f}, 12);
  digits<game::CoinCounter>(e, hud, "CoinCounter", {4.55f, kTopY, 0}, 1.1f);

  // The life star in the middle; the last-life ribbon hangs below it.
  eng::GameObject* lifeObj = node(e, hud, "Life", {0, 11.3f, 0});
  sprite(*lifeObj, "ui/life_00", {1.9f, 1.9f}, 12);
  auto* life = lifeObj->addComponent<game::Life>();
  for (int n = 0; n <= game::Life::MAXCOUNT + game::Life::MAX_UP_COUNT; ++n) {
    char path[16];
    std::snprintf(path, sizeof path, "ui/life_%02d", n);
    life->StarLifeSpriteList.push_back(path);
  }

  // The pause button pops in to scale 2 when play begins.
  eng::GameObject* pause = node(e, hud, "PauseButton", {6.05f, kTopY, 0});
  pause->setLocalScale({2, 2, 1});
  sprite(*pause, "ui/button_pause", {0.62f, 0.62f}, 12);
  pickBox(*pause, {0.62f, 0.62f});
  pause->addComponent<game::ButtonPause>()->GameSpeed = gameSpeed;

  // The hint sits on a dark plate of its own, in front of everything on the field.
  eng::GameObject* arrow = node(e, hud, "UpArrow", {0, 6.5f, 0});
  sprite(*arrow, "ui/arrow_up", {2.0f, 2.5f}, 15);
  sprite(*node(e, arrow, "UpArrowPlate", {0, 0, 0.01f}), "ui/hint_plate", {3.6f, 3.6f}, 14);
  menu::popIn<game::MenuStartMoveObjectController>(*arrow, 0);  // restarted each time the arrow shows

  auto* bonus = field->addComponent<game::ClearBonusManager>();
  bonus->mBonusDispTime = 1.5f;
  buildMilestones(e, hud, bonus);

  auto* penalty = field->addComponent<game::PenaltyController>();
  penalty->mUpArrow = arrow;
  penalty->mStopCharacterPenaltyTime = 6.f;
  penalty->mStopCharacterDispUpArrowTime = 2.5f;
  penalty->mOffsetPosZ = -0.5f;
  penalty->mStopCharacterparam.MeteorTimeMin = 1.5f;
  penalty->mStopCharacterparam.MeteorTimeMax = 3.f;
  penalty->mStopCharacterparam.MeteorSpdMin = 0.12f;
  penalty->mStopCharacterparam.MeteorSpdMax = 0.2f;
  penalty->mStopCharacterparam.MeteorSizeMin = 0.6f;
  penalty->mStopCharacterparam.MeteorSizeMax = 1.f;
  arrow->setActive(false);

  if (game::PauseManager* pm = sys ? sys->getComponent<game::PauseManager>() : nullptr) {
    pm->ButtonObject = pause;
    buildPausePanel(e, hud, pm, gameSpeed);
  }
}

}  // namespace content
