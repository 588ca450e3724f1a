// installServices: one call wires every platform stand-in into the engine, and the bundle owns them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/services/services.h"
#include "services_test_util.h"

namespace {

namespace fs = std::filesystem;
using Outcome = eng::RewardedVideo::Outcome;

TEST(InstallServices, RegistersEveryServiceFromTheBundle) {
  svctest::ScratchDir dir;
  eng::Engine e;
  auto s = eng::installServices(e, "IOS", dir.path().string());
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->video);
  ASSERT_TRUE(s->share);

  EXPECT_EQ(e.service<eng::Platform>(), &s->platform);
  EXPECT_EQ(e.service<eng::RewardedVideo>(), s->video.get());
  EXPECT_EQ(e.service<eng::ShareSheet>(), s->share.get());
  EXPECT_EQ(e.service<eng::Leaderboard>(), &s->leaderboard);
  EXPECT_TRUE(s->platform.isIOS());
  EXPECT_EQ(s->platform.dataFolder(), dir.path().string());
}

TEST(InstallServices, TheServicesWorkThroughTheEngine) {
  svctest::ScratchDir dir;
  eng::Engine e;
  auto s = eng::installServices(e, "android", dir.path().string());

  // The share sheet writes into the platform's data folder.
  e.service<eng::ShareSheet>()->share("Score:10", "L", "");
  std::ifstream in(dir.path() / "shared" / "share-1.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Score:10\nL");

  // The video is hosted: the frame loop drives it to its end.
  eng::RewardedVideo* video = e.service<eng::RewardedVideo>();
  video->initialise("game");
  std::vector<Outcome> got;
  video->show("rewardedVideo", [&](Outcome o) { got.push_back(o); });
  for (int i = 0; i < 400 && got.empty(); ++i) e.frame();
  EXPECT_EQ(got, std::vector<Outcome>{Outcome::Finished});

  std::vector<bool> reported;
  e.service<eng::Leaderboard>()->report(5, "board", [&](bool ok) { reported.push_back(ok); });
  EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST(InstallServices, DroppingTheBundleTakesItsServicesAway) {
  svctest::ScratchDir dir;
  eng::Engine e;
  auto s = eng::installServices(e, "other", dir.path().string());
  s->video->initialise("game");
  s->video->show("rewardedVideo", [](Outcome) {});
  e.frame();
  const eng::ServiceHost* host = eng::ServiceHost::find(e);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->capturesPointer());

  s.reset();
  EXPECT_EQ(e.service<eng::Platform>(), nullptr);
  EXPECT_EQ(e.service<eng::RewardedVideo>(), nullptr);
  EXPECT_EQ(e.service<eng::ShareSheet>(), nullptr);
  EXPECT_EQ(e.service<eng::Leaderboard>(), nullptr);
  // The showing video left the host with it: nothing holds the pointer, and frames run on.
  EXPECT_FALSE(host->capturesPointer());
  for (int i = 0; i < 3; ++i) e.frame();

  // Something registered over the bundle's service is not taken away with it.
  auto again = eng::installServices(e, "other", dir.path().string());
  eng::LocalLeaderboard other;
  e.setService<eng::Leaderboard>(&other);
  again.reset();
  EXPECT_EQ(e.service<eng::Leaderboard>(), &other);
}

}  // namespace
