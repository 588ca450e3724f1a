#pragma once
// Rewarded video: the platform plays a sponsored video and reports how it ended.
// Register the implementation with engine.setService<RewardedVideo>(&video).
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/services/service_host.h"

namespace eng {

class RewardedVideo {
 public:
  // Values as the game stores them: failed 0, skipped 1, finished 2.
  enum class Outcome { Failed = 0, Skipped = 1, Finished = 2 };
  using Callback = std::function<void(Outcome)>;

  virtual ~RewardedVideo() = default;
  virtual void initialise(std::string_view gameId, bool testMode = false) = 0;
  virtual bool isInitialised() const = 0;
  // A video can be shown now.
  virtual bool isReady(std::string_view placement) = 0;
  // `done` is called exactly once, always later on the frame loop (never from inside show), with the outcome.
  virtual void show(std::string_view placement, Callback done) = 0;
  virtual bool isShowing() const = 0;
};

const char* toString(RewardedVideo::Outcome o);

// The desktop stand-in: a full-screen overlay with a caption, a progress bar filling over a few seconds of real
// time and a close button. Finished when the bar is full, Skipped when closed before. While it shows it holds the
// pointer (see PointerGate in service_host.h). Its picture fades in as it opens and out after it closed; the
// pointer and the outcome follow isShowing() alone. The close button comes in last, popping in once the screen
// behind it is half there, and leaves with the rest.
// Images used when present: "ui/video_caption" (the "Sponsored video" caption), "ui/video_close".
class LocalRewardedVideo final : public RewardedVideo, public HostedService {
 public:
  struct Options {
    double seconds = 5.0;  // length of the video, real time
  };
  static constexpr double kFadeInSeconds = 0.2, kFadeOutSeconds = 0.2;  // real time
  static constexpr double kCloseDelaySeconds = 0.1, kClosePopSeconds = 0.2;  // real time, from the show
  // The layout in pixels of a w x h picture; taps are tested against it in the engine's screen size.
  struct Layout {
    PixelRect caption, video, barBack, close;
  };
  static Layout layout(int w, int h);

  explicit LocalRewardedVideo(Engine& e) : LocalRewardedVideo(e, Options{}) {}
  LocalRewardedVideo(Engine& e, Options o);
  ~LocalRewardedVideo() override;
  LocalRewardedVideo(const LocalRewardedVideo&) = delete;
  LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

  void initialise(std::string_view gameId, bool testMode = false) override;
  bool isInitialised() const override { return initialised_; }
  bool isReady(std::string_view placement) override;
  void show(std::string_view placement, Callback done) override;
  bool isShowing() const override { return showing_; }

  // Simulates having no video to offer: not ready, and show() fails.
  void setAvailable(bool on) { available_ = on; }
  const std::string& gameId() const { return gameId_; }
  // 0..1 while showing.
  float progress() const;
  // How much of the overlay's picture shows, 0..1.
  float overlayAlpha() const;
  // How much of the close button shows, 0..1; never more than the overlay.
  float closeAlpha() const;
  Vec2 closeButtonCentre() const;  // engine screen pixels

  void tick(Engine& e, const Pointer& p) override;
  bool overlayVisible() const override { return overlayAlpha() > 0; }
  void drawOverlay(DrawContext& ctx) override;
  bool capturesPointer() const override { return showing_; }

 private:
  void finish(Outcome o);
  Engine& engine_;
  Options opt_;
  Ref<ServiceHost> host_;
  std::string gameId_;
  bool initialised_ = false;
  bool available_ = true;
  bool showing_ = false;
  bool pressOnClose_ = false;
  double startedAt_ = 0;  // real time
  double endedAt_ = -1;   // real time of the last outcome; -1 before the first
  float endProgress_ = 0;  // the bar as it stood then, held while the picture fades out
  long long shownFrame_ = 0;
  std::string placement_;
  Callback done_;
  std::vector<Callback> failed_;  // reported at the next tick
};

// For tests: readiness and outcomes are scripted; outcomes arrive a set number of frames after show().
class ScriptedRewardedVideo final : public RewardedVideo, public HostedService {
 public:
  explicit ScriptedRewardedVideo(Engine& e);
  ~ScriptedRewardedVideo() override;
  ScriptedRewardedVideo(const ScriptedRewardedVideo&) = delete;
  ScriptedRewardedVideo& operator=(const ScriptedRewardedVideo&) = delete;

  // Readiness: queued answers are used one per isReady() call, then the standing answer (true by default).
  // Before initialise() the answer is always false and nothing is consumed.
  void setReady(bool ready) { ready_ = ready; }
  void queueReadiness(std::vector<bool> answers);
  // Each show() takes the next queued outcome, else the standing one (Finished after 1 frame).
  void queueOutcome(Outcome o, int afterFrames = 1);
  void setDefaultOutcome(Outcome o, int afterFrames = 1) { default_ = {o, afterFrames}; }

  void initialise(std::string_view gameId, bool testMode = false) override;
  bool isInitialised() const override { return initialised_; }
  bool isReady(std::string_view placement) override;
  void show(std::string_view placement, Callback done) override;
  bool isShowing() const override { return !pending_.empty(); }

  const std::string& gameId() const { return gameId_; }
  int initialiseCalls() const { return initCalls_; }
  int readyChecks() const { return readyChecks_; }
  const std::vector<std::string>& shownPlacements() const { return shown_; }

  void tick(Engine& e, const Pointer& p) override;

 private:
  struct Scripted {
    Outcome outcome;
    int afterFrames;
  };
  struct Pending {
    Callback done;
    Outcome outcome;
    long long dueFrame;
  };
  Engine& engine_;
  Ref<ServiceHost> host_;
  bool initialised_ = false;
  bool ready_ = true;
  int initCalls_ = 0;
  int readyChecks_ = 0;
  std::string gameId_;
  std::deque<bool> readiness_;
  std::deque<Scripted> outcomes_;
  Scripted default_{Outcome::Finished, 1};
  std::vector<Pending> pending_;
  std::vector<std::string> shown_;
};

}  // namespace eng
