#include "content/scenes/play_stats.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/core/damage_base.h"
#include "game/life/life.h"
#include "game/runend/pause_manager.h"
#include "game/score/counters.h"
#include "game/stage/gimmick_damage_object.h"
#include "game/stage/meteor_object.h"
#include "game/stage/planet_object.h"
#include "game/stage/stage_object_manager.h"

namespace content {
namespace {

PlayStats::Cause classify(game::GameEventArgs* e) {
  auto* d = dynamic_cast<game::DamageEventArgs*>(e);
  game::DamageBase* b = d ? d->DamageObject.get() : nullptr;
  if (!b) return PlayStats::Other;
  if (dynamic_cast<game::PlanetObject*>(b)) return PlayStats::Planet;
  if (dynamic_cast<game::GimmickDamageObject*>(b)) return PlayStats::Gimmick;
  if (dynamic_cast<game::MeteorObject*>(b)) {
    // The stop penalty's meteors come from their own template.
    for (const eng::GameObject* o = &b->gameObject(); o; o = o->parent())
      if (o->name().rfind("MeteorObject_b", 0) == 0) return PlayStats::PenaltyMeteor;
    return PlayStats::Meteor;
  }
  return PlayStats::Other;
}

}  // namespace

const char* PlayStats::causeName(Cause c) {
  static const char* names[kCauseCount] = {"planet", "gimmick", "meteor", "penaltyMeteor", "other"};
  return names[c];
}

// Damage names the cause; Life sends Damaged from inside its own Damage handler, which may run before or after
// this one, so the hit is booked late in the frame.
void PlayStats::Damage(game::GameEventArgs* e) { pendingCause_ = classify(e); }
void PlayStats::Damaged(game::GameEventArgs*) { ++pendingHits_; }

void PlayStats::GameOver(game::GameEventArgs*) {
  ++gameOvers;
  const long long f = engine().sceneFrame();
  if (firstGameOverFrame < 0) firstGameOverFrame = f;
  lastGameOverFrame = f;
  down_ = true;
}

void PlayStats::StartSetAnchor(game::GameEventArgs*) { started_ = true; }
// Sent at the first contact and every step of a lasting one.
void PlayStats::HitWallEnter(game::GameEventArgs*) { wallThisFrame_ = true; }

void PlayStats::closeChain() {
  if (chain_ >= 2) {
    ++combos;
    ++combosBySize[size_t(std::min<long long>(chain_, 4) - 2)];
  }
  bestCombo = std::max(bestCombo, int(std::min<long long>(chain_, 1 << 20)));
  chain_ = 0;
}

void PlayStats::lateUpdate() {
  if (pendingHits_ > 0) {
    hits[size_t(pendingCause_)] += pendingHits_;
    pendingHits_ = 0;
    pendingCause_ = Other;
  }
  if (down_ && game::Life::Count() > 0) {
    ++continues;
    down_ = false;
  }
  if (started_ && !down_ && !game::PauseManager::Paused()) ++playFrames;
  if (wallThisFrame_) {
    ++wallFrames;
    longestWallPin = std::max(longestWallPin, ++wallStreak_);
  } else {
    wallStreak_ = 0;
  }
  wallThisFrame_ = false;
  // The counter's per-anchor count drops back when a new anchor is set: that closes the last anchor's chain.
  if (game::StarCounter* s = game::StarCounter::InstanceOrNull()) {
    const long long n = s->ThisLoopgetCount;
    if (n < chain_) closeChain();
    if (n > chain_) {
      clears += n - chain_;
      if (n >= 2) comboClears += n - std::max<long long>(chain_, 1);
      chain_ = n;
    }
  }
}

void PlayStats::report(nlohmann::json& out) const {
  nlohmann::json hitJson = nlohmann::json::object();
  int total = 0;
  for (int c = 0; c < kCauseCount; ++c) {
    hitJson[causeName(Cause(c))] = hits[size_t(c)];
    total += hits[size_t(c)];
  }
  hitJson["total"] = total;
  // The open chain counts as if the anchor ended now.
  long long combosNow = combos, best = bestCombo;
  std::array<int, 3> bySize = combosBySize;
  if (chain_ >= 2) {
    ++combosNow;
    ++bySize[size_t(std::min<long long>(chain_, 4) - 2)];
  }
  best = std::max(best, chain_);
  out = {{"clears", clears},
         {"comboClears", comboClears},
         {"combos", combosNow},
         {"combos2", bySize[0]},
         {"combos3", bySize[1]},
         {"combos4plus", bySize[2]},
         {"bestCombo", best},
         {"hits", hitJson},
         {"gameOvers", gameOvers},
         {"continues", continues},
         {"firstGameOverFrame", firstGameOverFrame},
         {"gameOverFrame", lastGameOverFrame},
         {"playFrames", playFrames},
         {"wallFrames", wallFrames},
         {"longestWallPin", longestWallPin}};
}

void stageReport(nlohmann::json& game) {
  eng::Engine* e = eng::Engine::current();
  game::StageObjectManager* m = e ? e->findObjectOfType<game::StageObjectManager>() : nullptr;
  if (!m) return;
  game["stage"] = m->mDrawStageId;
  game["loop"] = m->mLoopCount;
  // Entries past the normal stages' 73 are hard areas, whatever loop plays them.
  game["mode"] = m->mStageListNum >= 1 + game::StageObjectManager::STAGE_NUM * game::StageObjectManager::AREA_NUM
                     ? "hard"
                     : "normal";
  game["stagesReached"] = m->mClearStageCount;
}

}  // namespace content
