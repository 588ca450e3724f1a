/*
 * Builds the platform services as one heap bundle and publishes their addresses in the engine's
 * service table, from which the bundle's destructor withdraws them again.
 */
#include "engine/services/services.h"

namespace eng {

std::unique_ptr<Services> installServices(Engine& e, std::string_view platformKind, std::string_view saveDir) {
  auto s = std::unique_ptr<Services>(
      new Services{Platform::fromSettings(platformKind, saveDir), nullptr, nullptr, {}, &e});
  s->video = std::make_unique<LocalRewardedVideo>(e);
  s->share = std::make_unique<LocalShareSheet>(e, s->platform.dataFolder());
  e.setService<Platform>(&s->platform);
  e.setService<RewardedVideo>(s->video.get());
  e.setService<ShareSheet>(s->share.get());
  e.setService<Leaderboard>(&s->leaderboard);
  return s;
}

namespace {
template <class T, class Mine>
void unregister(Engine& e, const Mine* mine) {
  // An entry replaced since then belongs to someone else and stays. The cast matters because a
  // base's address can differ from the object's.
  if (e.service<T>() == static_cast<const T*>(mine)) e.setService<T>(nullptr);
}
}  // namespace

Services::~Services() {
  if (!engine) return;
  unregister<Platform>(*engine, &platform);
  unregister<RewardedVideo>(*engine, video.get());
  unregister<ShareSheet>(*engine, share.get());
  unregister<Leaderboard>(*engine, &leaderboard);
}

}  // namespace eng
