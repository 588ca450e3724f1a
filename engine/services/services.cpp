#include "engine/services/services.h"

namespace eng {

std::unique_ptr<Services> installServices(Engine& e, std::string_view platformKind, std::string_view saveDir) {
  auto s = std::unique_ptr<Services>(new Services{Platform::fromSettings(platformKind, saveDir), nullptr, nullptr, {}});
  s->video = std::make_unique<LocalRewardedVideo>(e);
  s->share = std::make_unique<LocalShareSheet>(e, s->platform.dataFolder());
  e.setService<Platform>(&s->platform);
  e.setService<RewardedVideo>(s->video.get());
  e.setService<ShareSheet>(s->share.get());
  e.setService<Leaderboard>(&s->leaderboard);
  return s;
}

}  // namespace eng
