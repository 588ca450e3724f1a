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
};

// The returned bundle must outlive the engine's use of the services (keep it until the engine goes).
std::unique_ptr<Services> installServices(Engine& e, std::string_view platformKind, std::string_view saveDir);

}  // namespace eng
