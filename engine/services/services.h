#pragma once
// One call that gives a program every platform service with its local stand-in: the platform facts, the
// rewarded video, the share sheet and the leaderboard, each registered as an engine service.
#include <memory>
#include <string_view>

#include "engine/services/leaderboard.h"
#include "engine/services/platform.h"
#include "engine/services/rewarded_video.h"
#include "engine/services/share_sheet.h"

namespace eng {

struct Services {
  Platform platform;
  std::unique_ptr<LocalRewardedVideo> video;
  std::unique_ptr<LocalShareSheet> share;
  LocalLeaderboard leaderboard;
  Engine* engine = nullptr;
  // Takes its services back out of the engine, so a lookup after the bundle is gone finds none.
  ~Services();
};

// The bundle owns the services; the engine only points at them. Drop the bundle before the engine (a bundle
// declared after the engine does this by itself).
std::unique_ptr<Services> installServices(Engine& e, std::string_view platformKind, std::string_view saveDir);

}  // namespace eng
