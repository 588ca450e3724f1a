// Rewarded video: the scripted double the game tests use, and the local overlay with its pointer capture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/camera.h"
#include "engine/render/renderer.h"
#include "engine/services/rewarded_video.h"
#include "services_test_util.h"

namespace {

using Outcome = eng::RewardedVideo::Outcome;
using svctest::Finger;
using svctest::TapCounter;

// ---- scripted ----

TEST(ScriptedRewardedVideo, ReadinessFollowsTheScriptOnlyOnceInitialised) {
  eng::Engine e;
  eng::ScriptedRewardedVideo v(e);
  v.queueReadiness({false, false, true});
  // The fallback answer, used once the three queued ones are spent.
  v.setReady(false);
  EXPECT_FALSE(v.isReady("rewardedVideo"));  // not initialised: the script is not touched
  v.initialise("1234");
  EXPECT_EQ(v.gameId(), "1234");
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(v.isReady("rewardedVideo"));
  // The first three answers come from the queue, the last two from setReady(false).
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false}));
  // Five calls in the loop plus the one before initialise: a refused check is counted even though
  // it takes nothing from the queue.
  EXPECT_EQ(v.readyChecks(), 6);
  v.setReady(true);
  EXPECT_TRUE(v.isReady("rewardedVideo"));
}

TEST(ScriptedRewardedVideo, OutcomesArriveInOrderAfterTheirFrames) {
  struct Case {
    Outcome outcome;
    int afterFrames;
  };
  const std::vector<Case> cases = {
      {Outcome::Finished, 1}, {Outcome::Skipped, 3}, {Outcome::Failed, 10}, {Outcome::Finished, 0}};
  eng::Engine e;
  eng::ScriptedRewardedVideo v(e);
  v.initialise("id");
  // All outcomes are queued up front; each show below takes the next one, so the cases must run in
  // the same order.
  for (const Case& c : cases) v.queueOutcome(c.outcome, c.afterFrames);
  e.frame();  // the host is running

  for (const Case& c : cases) {
    // Folds both fields into one number for the failure message; the last two digits are the frame
    // count.
    SCOPED_TRACE(int(c.outcome) * 100 + c.afterFrames);
    std::vector<Outcome> got;
    const long long shownAt = e.time().frameCount;
    v.show("rewardedVideo", [&](Outcome o) { got.push_back(o); });
    EXPECT_TRUE(got.empty()) << "never from inside show";
    EXPECT_TRUE(v.isShowing());
    long long deliveredAt = -1;
    // The limit of 20 is above the longest wait of 10, so an outcome that never comes ends in a
    // failed assertion and not in an endless loop.
    for (int i = 0; i < 20 && deliveredAt < 0; ++i) {
      e.frame();
      if (!got.empty()) deliveredAt = e.time().frameCount;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.outcome);
    // Zero frames still means the next frame, because the callback may not run inside show. The
    // other cases arrive after exactly the count they were queued with.
    EXPECT_EQ(deliveredAt - shownAt, c.afterFrames == 0 ? 1 : c.afterFrames);
    // Extra frames would expose a second delivery of the same outcome.
    for (int i = 0; i < 3; ++i) e.frame();
    EXPECT_EQ(got.size(), 1u) << "called once";
    EXPECT_FALSE(v.isShowing());
  }
  EXPECT_EQ(v.shownPlacements().size(), cases.size());
}

TEST(ScriptedRewardedVideo, FailsBeforeInitialiseAndAllowsShowingAgainFromTheCallback) {
  eng::Engine e;
  eng::ScriptedRewardedVideo v(e);
  std::vector<Outcome> got;
  // Nothing is initialised or queued yet, so the show is accepted but reports Failed on the next
  // frame.
  v.show("rewardedVideo", [&](Outcome o) { got.push_back(o); });
  e.frame();
  ASSERT_EQ(got, std::vector<Outcome>{Outcome::Failed});

  v.initialise("id");
  v.queueOutcome(Outcome::Skipped, 1);
  v.queueOutcome(Outcome::Finished, 2);
  got.clear();
  v.show("rewardedVideo", [&](Outcome o) {
    got.push_back(o);
    // Shows again while the first callback is still running, which works only if the first show
    // has already ended by then. This one takes the second queued outcome, Finished.
    v.show("rewardedVideo", [&](Outcome o2) { got.push_back(o2); });
  });
  for (int i = 0; i < 5; ++i) e.frame();
  EXPECT_EQ(got, (std::vector<Outcome>{Outcome::Skipped, Outcome::Finished}));
}

// ---- local overlay ----

class LocalVideo : public ::testing::Test {
 protected:
  // At 60 frames a second this is 300 frames. The frame counts in the tests below, such as 120 /
  // 300 and 150 for half the video, depend on it.
  static constexpr double kSeconds = 5.0;
  eng::Engine e;
  Finger finger;
  // The gate reads the finger and both gate and video are built on the engine, so they are
  // declared after these and destroyed before them.
  eng::PointerGate gate{e, &finger};
  eng::LocalRewardedVideo video{e, {kSeconds}};
  std::vector<Outcome> outcomes;

  void SetUp() override {
    e.registerScene(0, "a", [](eng::Engine& en) { en.createObject("thing A"); });
    e.registerScene(1, "b", [](eng::Engine& en) { en.createObject("thing B"); });
    e.loadScene(0);
    e.frame();
  }
  void show() {
    // Outcomes pile up across shows; a test that shows twice clears the list first, or
    // framesUntilOutcome would stop on the old entry.
    video.show("rewardedVideo", [this](Outcome o) { outcomes.push_back(o); });
  }
  void press(eng::Vec2 at) {
    // The finger keeps this state on every later frame until release, so a press followed by plain
    // frames is a hold.
    finger.now = {true, at};
    e.frame();
  }
  void release(eng::Vec2 at) {
    finger.now = {false, at};
    e.frame();
  }
  void tap(eng::Vec2 at) {
    // A tap takes two frames, one held and one let go, and both count towards the video's running
    // time.
    press(at);
    release(at);
  }
  // Frames until the video reports, at most `limit`.
  int framesUntilOutcome(int limit) {
    // The count starts at 1 for the first frame run, and -1 means the limit passed without an
    // outcome.
    for (int i = 1; i <= limit; ++i) {
      e.frame();
      if (!outcomes.empty()) return i;
    }
    return -1;
  }
};

TEST_F(LocalVideo, ReadyOnlyWhenInitialisedAvailableAndIdle) {
  EXPECT_FALSE(video.isReady("rewardedVideo"));
  show();
  EXPECT_TRUE(outcomes.empty()) << "never from inside show";
  e.frame();
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Failed});
  EXPECT_FALSE(video.isShowing());

  video.initialise("game");
  EXPECT_TRUE(video.isReady("rewardedVideo"));
  outcomes.clear();
  show();
  EXPECT_FALSE(video.isReady("rewardedVideo"));
  // A second show while one plays fails on its own and leaves the first playing.
  std::vector<Outcome> second;
  video.show("rewardedVideo", [&](Outcome o) { second.push_back(o); });
  e.frame();
  EXPECT_EQ(second, std::vector<Outcome>{Outcome::Failed});
  EXPECT_TRUE(video.isShowing());
  EXPECT_TRUE(outcomes.empty());

  video.setAvailable(false);
  // Plays the video to its end, 400 frames being more than the 300 it needs, so that isReady is
  // false below for lack of availability and not because a video is showing.
  framesUntilOutcome(400);
  EXPECT_FALSE(video.isReady("rewardedVideo"));
}

TEST_F(LocalVideo, FinishesWhenTheBarIsFullAcrossASceneLoad) {
  video.initialise("game");
  show();
  EXPECT_TRUE(video.capturesPointer());
  for (int i = 0; i < 120; ++i) e.frame();
  // 120 of 300 frames puts the bar at 0.4.
  EXPECT_NEAR(video.progress(), 120 / 300.0, 1e-3);
  e.loadScene(1);  // the overlay lives on an object that survives scene loads
  const int frames = framesUntilOutcome(400);
  // The 120 frames before the scene load and the 180 after it add up to 300, so the load neither
  // restarts nor delays the video.
  EXPECT_EQ(frames + 120, int(kSeconds * 60));
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Finished});
  EXPECT_FALSE(video.isShowing());
  EXPECT_FALSE(video.capturesPointer());
  for (int i = 0; i < 30; ++i) e.frame();
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(video.isReady("rewardedVideo"));
}

// A skip needs both the press and the release on the button. Three gestures that miss one or both
// come first and must leave the video playing; the matching pair then closes it.
TEST_F(LocalVideo, SkippedOnlyByAReleaseOnTheCloseButton) {
  video.initialise("game");
  show();
  const eng::Vec2 close = video.closeButtonCentre();
  tap({270, 480});  // the video itself
  press(close);     // pressed on close, let go elsewhere
  release({270, 900});
  press({270, 900});  // pressed elsewhere, let go on close
  release(close);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(video.isShowing());

  press(close);
  EXPECT_TRUE(outcomes.empty()) << "closes on release";
  release(close);
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
  EXPECT_FALSE(video.isShowing());
}

// Compares what the game's counter sees with what the video receives, first for taps during the
// show and then for a press that outlasts it.
TEST_F(LocalVideo, TheGameSeesNoTapWhileItShows) {
  auto* counter = e.createObject("counter")->addComponent<TapCounter>();
  e.dontDestroyOnLoad(&counter->gameObject());
  video.initialise("game");
  tap({100, 100});
  ASSERT_EQ(counter->downs, 1);

  show();
  tap({100, 100});
  tap({270, 480});
  tap(video.closeButtonCentre());
  ASSERT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
  // Still the one tap from before the show. The tap that closed the video is hidden too, including
  // its release, which is the very event that ended it.
  EXPECT_EQ(counter->downs, 1);
  EXPECT_EQ(counter->heldFrames, 1);
  tap({100, 100});
  EXPECT_EQ(counter->downs, 2) << "taps reach the game again once it is closed";

  // A press held while the video ends stays hidden until it is let go.
  outcomes.clear();
  show();
  press({200, 200});
  const int frames = framesUntilOutcome(400);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Finished});
  for (int i = 0; i < 5; ++i) e.frame();
  // The video is over but the finger has not lifted. Letting the pointer through now would give
  // the game a press that began on the overlay.
  EXPECT_TRUE(gate.swallowing());
  release({200, 200});
  EXPECT_EQ(counter->downs, 2);
  // Two visible taps make two downs, two held frames and two ups; the hidden press adds nothing,
  // not even an up when it is released.
  EXPECT_EQ(counter->heldFrames, 2);
  EXPECT_EQ(counter->ups, 2);
  tap({100, 100});
  EXPECT_EQ(counter->downs, 3);
}

// Paints the whole picture, like a UI layer on top of the scene.
struct FullScreenPaint final : eng::RenderComponent {
  ENG_CLONEABLE(FullScreenPaint)
  eng::Color color;
  // Takes the size from the draw context, so it covers whatever target the camera draws to.
  void draw(eng::DrawContext& ctx) override { eng::fillRect(ctx, {0, 0, float(ctx.width), float(ctx.height)}, color); }
};

TEST_F(LocalVideo, OverlayIsDrawnOverEveryCamera) {
  auto renderer = eng::Renderer::offscreen(540, 960);
  ASSERT_TRUE(renderer);
  eng::Renderer* r = e.addModule(std::move(renderer));
  auto* mainCam = e.createObject("Main Camera")->addComponent<eng::Camera>();
  mainCam->clearColor = true;
  mainCam->background = eng::Color::white();
  // A UI camera on top that draws only layer 5, where a full-screen red panel lives.
  auto* uiCam = e.createObject("UI Camera")->addComponent<eng::Camera>();
  // The higher depth puts this camera's picture over the main one, so the overlay has to beat the
  // topmost camera and not just the scene.
  uiCam->depth = 1;
  uiCam->cullingMask = 1u << 5;
  eng::GameObject* panel = e.createObject("panel");
  panel->setLayer(5);
  panel->addComponent<FullScreenPaint>()->color = eng::Color::rgba8(255, 0, 0);
  for (auto* o : {&mainCam->gameObject(), &uiCam->gameObject(), panel}) e.dontDestroyOnLoad(o);

  const auto L = eng::LocalRewardedVideo::layout(540, 960);
  const int barY = int(L.barBack.y + L.barBack.h / 2);
  // Sampled on either side of the middle: with the bar half full, the point at 25% shows the fill
  // and the one at 75% the empty track.
  const int quarter = int(L.barBack.x + L.barBack.w * 0.25f), threeQuarters = int(L.barBack.x + L.barBack.w * 0.75f);
  auto pixel = [&](int x, int y) { return r->captureFrame().at(x, y); };
  const eng::Rgba8 red{255, 0, 0, 255}, backdrop{8, 9, 16, 255}, fill{255, 186, 48, 255}, empty{58, 60, 72, 255};

  e.frame();
  EXPECT_EQ(pixel(10, 650), red);

  video.initialise("game");
  show();
  for (int i = 0; i < 150; ++i) e.frame();  // half the video
  EXPECT_EQ(pixel(10, 650), backdrop);
  EXPECT_EQ(pixel(quarter, barY), fill);
  EXPECT_EQ(pixel(threeQuarters, barY), empty);

  framesUntilOutcome(400);
  // One more frame after the outcome lets the fade-out begin, so the pixel is a mix of backdrop
  // and red.
  e.frame();
  const eng::Rgba8 leaving = pixel(10, 650);
  EXPECT_NE(leaving, red) << "the picture fades out rather than vanishing";
  // The backdrop's red is only 8, so a higher value means the panel is showing through.
  EXPECT_GT(leaving.r, backdrop.r);
  // Twelve frames are 0.2 s at 60 a second, by which time the overlay must be gone.
  for (int i = 0; i < 12; ++i) e.frame();
  EXPECT_EQ(pixel(10, 650), red);
}

// The picture fades in as the video opens and out after it closed, on real time; the pointer is held exactly while
// the video shows, so the fades change nothing but the look.
TEST_F(LocalVideo, TheOverlayFadesInAsItOpensAndOutAfterItCloses) {
  video.initialise("game");
  EXPECT_FALSE(video.overlayVisible());
  show();
  EXPECT_TRUE(video.capturesPointer()) << "taps are the video's from the start";
  EXPECT_FLOAT_EQ(video.overlayAlpha(), 0.f) << "nothing in the frame it was asked for";
  float last = 0;
  int framesToFull = 0;
  // Capped at 60 frames so that a fade that stalls fails the checks below and does not hang the
  // test.
  while (video.overlayAlpha() < 1.f && framesToFull < 60) {
    e.frame();
    ++framesToFull;
    EXPECT_GT(video.overlayAlpha(), last) << "frame " << framesToFull;
    last = video.overlayAlpha();
  }
  EXPECT_GE(framesToFull, 6) << "a fade, not a cut";
  // The fade's length in frames, plus one for rounding of the summed frame times.
  EXPECT_LE(framesToFull, int(eng::LocalRewardedVideo::kFadeInSeconds * 60) + 1);

  tap(video.closeButtonCentre());
  ASSERT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
  EXPECT_FALSE(video.isShowing());
  EXPECT_FALSE(video.capturesPointer()) << "the game has its taps back while the picture fades";
  EXPECT_TRUE(video.overlayVisible());
  last = video.overlayAlpha();
  // The tap's release has just closed the video, so the fade-out should start near full strength
  // and not jump down.
  EXPECT_GT(last, 0.8f);
  int framesToGone = 0;
  while (video.overlayVisible() && framesToGone < 60) {
    e.frame();
    ++framesToGone;
    // Alpha must fall on every frame, the last one included.
    EXPECT_LT(video.overlayAlpha(), last) << "frame " << framesToGone;
    last = video.overlayAlpha();
  }
  EXPECT_GE(framesToGone, 6);
  EXPECT_LE(framesToGone, int(eng::LocalRewardedVideo::kFadeOutSeconds * 60) + 1);
  EXPECT_FLOAT_EQ(video.overlayAlpha(), 0.f);
}

// The close button is the last thing to come in: the screen is already fading in while it is still away, it is
// never more visible than the screen behind it, and it goes with that screen. Its pixels show it: in the overlay's
// first frames the close button's centre is plain darkened backdrop.
TEST_F(LocalVideo, TheCloseButtonComesInAfterTheScreenAndLeavesWithIt) {
  auto renderer = eng::Renderer::offscreen(540, 960);
  ASSERT_TRUE(renderer);
  eng::Renderer* r = e.addModule(std::move(renderer));
  auto* cam = e.createObject("Main Camera")->addComponent<eng::Camera>();
  cam->clearColor = true;
  cam->background = eng::Color::rgba8(200, 60, 60);
  e.dontDestroyOnLoad(&cam->gameObject());
  const eng::Vec2 close = video.closeButtonCentre();
  auto pixel = [&](eng::Vec2 p) { return r->captureFrame().at(int(p.x), int(p.y)); };
  const eng::Vec2 plain{40, 930};  // backdrop only, below everything the overlay draws

  video.initialise("game");
  show();
  int firstClose = -1, full = -1;
  for (int f = 1; f <= 60 && full < 0; ++f) {
    e.frame();
    SCOPED_TRACE(f);
    EXPECT_LE(video.closeAlpha(), video.overlayAlpha());
    if (video.overlayAlpha() > 0 && video.closeAlpha() == 0) {
      // The background is one flat colour and the backdrop covers both points, so they match at
      // any fade level until the button itself is drawn.
      EXPECT_EQ(pixel(close), pixel(plain));
    }
    if (firstClose < 0 && video.closeAlpha() > 0) firstClose = f;
    if (video.closeAlpha() >= 1.f) full = f;
  }
  EXPECT_GE(firstClose, 3) << "the screen comes in first";
  ASSERT_GT(full, 0);
  // The button waits out its delay and then pops in, so both times together bound the frame on
  // which it is full, plus one for rounding.
  EXPECT_LE(full, int((eng::LocalRewardedVideo::kCloseDelaySeconds + eng::LocalRewardedVideo::kClosePopSeconds) * 60) + 1);
  EXPECT_NE(pixel(close), pixel(plain)) << "the button is drawn once in";

  tap(close);
  ASSERT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
  for (int f = 0; f < 20 && video.overlayVisible(); ++f) {
    EXPECT_LE(video.closeAlpha(), video.overlayAlpha());
    e.frame();
  }
  EXPECT_FLOAT_EQ(video.closeAlpha(), 0.f);

  // Closed early, while it was still coming in, it leaves from where it stood and never comes in further.
  outcomes.clear();
  e.frame();
  show();
  // Seven frames and the two of the tap close the video about 0.15 s in. The button already takes
  // taps, though it is not fully visible.
  for (int f = 0; f < 7; ++f) e.frame();
  tap(close);
  ASSERT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped});
  const float atClose = video.closeAlpha();
  // Without this the check below would prove little, since a button already at full alpha cannot
  // come in further.
  EXPECT_LT(atClose, 1.f);
  for (int f = 0; f < 20 && video.overlayVisible(); ++f) {
    e.frame();
    EXPECT_LE(video.closeAlpha(), atClose);
  }
}

TEST(PointerGate, PassesThePointerThroughWhenNothingCaptures) {
  eng::Engine e;
  Finger finger;
  eng::PointerGate gate(e, &finger);
  eng::ScriptedRewardedVideo v(e);  // hosted, never captures
  auto* counter = e.createObject("counter")->addComponent<TapCounter>();
  // Up, down, held, up, down: two presses begin, at the second and fifth samples, which gives the
  // two downs expected below.
  const std::vector<eng::PointerSample> script = {
      {false, {1, 2}}, {true, {3, 4}}, {true, {5, 6}}, {false, {7, 8}}, {true, {9, 10}}};
  for (const auto& s : script) {
    finger.now = s;
    e.frame();
    EXPECT_EQ(e.pointer().held, s.pressed);
    EXPECT_EQ(e.pointer().position, s.position);
    // With nothing capturing, the gate's raw view and the pointer the game sees agree on every
    // frame.
    EXPECT_EQ(gate.raw().held, s.pressed);
  }
  EXPECT_EQ(counter->downs, 2);
  EXPECT_FALSE(gate.swallowing());
}

}  // namespace
