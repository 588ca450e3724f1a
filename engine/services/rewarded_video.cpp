/*
 * Plays out rewarded videos without an ad service, once as a timed overlay and once from a script.
 * Both classes add themselves to the ServiceHost and do their work in tick(): show() only records
 * the request and its callback, and a later tick hands over the outcome. The overlay derives
 * progress, fades and the button's pop from two real-time stamps, startedAt_ and endedAt_, so no
 * animation state has to be advanced. Callbacks may call show() again, so each tick detaches what
 * it is about to report before running them.
 */
#include "engine/services/rewarded_video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

const char* toString(RewardedVideo::Outcome o) {
  switch (o) {
    case RewardedVideo::Outcome::Failed: return "failed";
    case RewardedVideo::Outcome::Skipped: return "skipped";
    case RewardedVideo::Outcome::Finished: return "finished";
  }
  return "?";
}

// ---- local stand-in ----

namespace {
// The fixed clock adds 1/60 per frame in double; a video of whole seconds must not lose its last frame to rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Sizes follow the width and vertical places mostly the height. For a width of 1000 the close
// button is 120 square with a margin of 40, so its left edge is at 1000 - 120 - 40 = 840.
LocalRewardedVideo::Layout LocalRewardedVideo::layout(int w, int h) {
  const float W = float(w), H = float(h);
  Layout l;
  const float s = 0.12f * W, margin = 0.04f * W;
  l.close = {W - s - margin, margin, s, s};
  l.caption = {0.1f * W, 0.14f * H, 0.8f * W, 0.07f * H};
  l.video = {0.06f * W, 0.3f * H, 0.88f * W, 0.88f * W * 9.f / 16.f};
  l.barBack = {0.1f * W, 0.8f * H, 0.8f * W, 0.018f * H};
  return l;
}

LocalRewardedVideo::LocalRewardedVideo(Engine& e, Options o) : engine_(e), opt_(o) {
  ServiceHost& h = ServiceHost::of(e);
  h.add(this);
  host_ = &h;
}

LocalRewardedVideo::~LocalRewardedVideo() {
  // The reference yields null once the host is gone, and then there is nothing to leave.
  if (ServiceHost* h = host_.get()) h->remove(this);
}

void LocalRewardedVideo::initialise(std::string_view gameId, bool testMode) {
  gameId_ = std::string(gameId);
  initialised_ = true;
  log::info("rewarded video: initialised with game id \"" + gameId_ + "\"" + (testMode ? " (test mode)" : ""));
}

bool LocalRewardedVideo::isReady(std::string_view) { return initialised_ && available_ && !showing_; }

void LocalRewardedVideo::show(std::string_view placement, Callback done) {
  if (!isReady(placement)) {
    log::info("rewarded video: \"" + std::string(placement) + "\" is not ready");
    // Failing here directly would run the callback inside show(); it waits for the next tick
    // instead. A video already on screen is not disturbed.
    failed_.push_back(std::move(done));
    return;
  }
  showing_ = true;
  pressOnClose_ = false;
  placement_ = std::string(placement);
  done_ = std::move(done);
  startedAt_ = engine_.time().realtimeSinceStartup;
  // Remembered so that tick() can ignore the pointer for the rest of this frame.
  shownFrame_ = engine_.time().frameCount;
  log::info("rewarded video: showing \"" + placement_ + "\"");
}

float LocalRewardedVideo::progress() const {
  // A video without length counts as full at once, which also avoids dividing by zero.
  if (!showing_ || opt_.seconds <= 0) return showing_ ? 1.f : 0.f;
  return clamp01(float((engine_.time().realtimeSinceStartup - startedAt_) / opt_.seconds));
}

float LocalRewardedVideo::overlayAlpha() const {
  const double now = engine_.time().realtimeSinceStartup;
  if (showing_) {
    const float k = clamp01(float((now - startedAt_) / kFadeInSeconds));
    // Halfway through the fade k is 0.5 and the result 0.5 * 1.5 = 0.75.
    return k * (2.f - k);  // quick start, soft landing
  }
  if (endedAt_ < 0) return 0.f;
  return 1.f - clamp01(float((now - endedAt_) / kFadeOutSeconds));
}

namespace {
// The close button's own entrance, `t` seconds after the show: 0..1 over its pop.
float closeIn(double t) {
  return clamp01(float((t - LocalRewardedVideo::kCloseDelaySeconds) / LocalRewardedVideo::kClosePopSeconds));
}
}  // namespace

float LocalRewardedVideo::closeAlpha() const {
  const double now = engine_.time().realtimeSinceStartup;
  // After the end the button's clock stands at endedAt_, so a button that had not yet appeared
  // does not pop in during the fade-out. The minimum below then lets it fade with the overlay.
  const float k = closeIn((showing_ || endedAt_ < 0 ? now : endedAt_) - startedAt_);
  return std::min(k * (2.f - k), overlayAlpha());
}

Vec2 LocalRewardedVideo::closeButtonCentre() const {
  return layout(engine_.screenWidth(), engine_.screenHeight()).close.centre();
}

void LocalRewardedVideo::tick(Engine& e, const Pointer& p) {
  if (!failed_.empty()) {
    // Moved out first because a callback may call show() and add to failed_ while this loop runs;
    // such a failure is reported at the next tick.
    auto failed = std::move(failed_);
    failed_.clear();
    for (auto& cb : failed)
      if (cb) cb(Outcome::Failed);
  }
  if (!showing_) return;
  // The tap that opened the video is not a tap on it.
  if (e.time().frameCount != shownFrame_) {
    const PixelRect close = layout(e.screenWidth(), e.screenHeight()).close;
    // Closing needs both the press and the release on the button, so sliding on or off it does
    // nothing. The press is handled before the release, which lets a tap that falls within one
    // frame count.
    if (p.down) pressOnClose_ = close.contains(p.position);
    if (p.up) {
      const bool hit = pressOnClose_ && close.contains(p.position);
      pressOnClose_ = false;
      if (hit) {
        finish(Outcome::Skipped);
        // The callback may already have started another video, so the time test below must not run
        // after a close. A close on the very last frame therefore counts as Skipped.
        return;
      }
    }
  }
  // If rounding leaves the clock at 4.9999999 of 5 seconds, the slack still ends the video on this
  // frame rather than one later.
  if (e.time().realtimeSinceStartup - startedAt_ + kTimeSlack >= opt_.seconds) finish(Outcome::Finished);
}

void LocalRewardedVideo::finish(Outcome o) {
  // Must be read before showing_ is cleared, since progress() is 0 when nothing shows.
  endProgress_ = progress();
  endedAt_ = engine_.time().realtimeSinceStartup;
  showing_ = false;
  pressOnClose_ = false;
  // The callback is detached and runs last, with all state settled: isReady() can already be true
  // inside it, and a show() made there stores a new done_ that nothing here overwrites.
  Callback cb = std::move(done_);
  done_ = nullptr;
  log::info("rewarded video: \"" + placement_ + "\" " + toString(o));
  if (cb) cb(o);
}

void LocalRewardedVideo::drawOverlay(DrawContext& ctx) {
  const float a = overlayAlpha();
  if (a <= 0) return;
  auto faded = [a](Color c) { return Color{c.r, c.g, c.b, c.a * a}; };
  // The screen darkens in place while its content rises into it (and sinks as it goes).
  Layout l = layout(ctx.width, ctx.height);
  // At alpha 0.25 on a picture 1000 pixels high the content sits 0.75 * 40 = 30 pixels low. Only
  // the drawn rectangles move; taps are tested against the resting layout.
  const float rise = (1.f - a) * 0.04f * float(ctx.height);
  for (PixelRect* r : {&l.caption, &l.video, &l.barBack, &l.close}) r->y += rise;
  fillRect(ctx, {0, 0, float(ctx.width), float(ctx.height)}, faded(Color::rgba8(8, 9, 16)));

  // The "video": soft colour bands drifting with time, so the screen reads as playing.
  const float t = float(engine_.time().realtimeSinceStartup - startedAt_);
  fillRect(ctx, {l.video.x - 3, l.video.y - 3, l.video.w + 6, l.video.h + 6}, faded(Color::rgba8(40, 44, 60)));
  constexpr int kBands = 6;
  const Color palette[kBands] = {Color::rgba8(255, 120, 90), Color::rgba8(255, 196, 80),  Color::rgba8(120, 210, 130),
                                 Color::rgba8(80, 170, 240), Color::rgba8(150, 120, 240), Color::rgba8(240, 110, 190)};
  const float bw = l.video.w / kBands;
  for (int i = 0; i < kBands; ++i) {
    const float k = 0.55f + 0.3f * std::sin(t * 2.1f + float(i) * 1.3f);
    // The colours step one band along every two thirds of a second: at t = 2 the shift is 3, so
    // band 4 takes palette entry 7 % 6 = 1.
    const Color c = palette[(i + int(t * 1.5f)) % kBands];
    // The width is rounded up so that fractional band edges leave no gaps.
    fillRect(ctx, {l.video.x + bw * float(i), l.video.y, std::ceil(bw), l.video.h}, {c.r * k, c.g * k, c.b * k, a});
  }

  drawImageFit(ctx, "ui/video_caption", l.caption, a);  // no text without the image

  fillRect(ctx, l.barBack, faded(Color::rgba8(58, 60, 72)));
  PixelRect fill = l.barBack;
  // progress() has dropped to 0 during the fade-out, so the bar keeps the value saved by finish().
  fill.w *= showing_ ? progress() : endProgress_;
  fillRect(ctx, fill, faded(Color::rgba8(255, 186, 48)));

  // The close button pops from 60 % of its size with a small overshoot, as the game's panels do.
  const float ca = closeAlpha();
  if (ca <= 0) return;
  {
    // k runs from -1 to 0. At -1 the cubic gives 0 and the scale is 0.6; at -0.5 it gives about
    // 1.09 and the scale 1.035, the overshoot; at 0 the scale is exactly 1.
    const float k = closeIn((showing_ ? engine_.time().realtimeSinceStartup : endedAt_) - startedAt_) - 1.f;
    constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
    const float s = 0.6f + 0.4f * (1.f + c3 * k * k * k + c1 * k * k);
    const Vec2 c = l.close.centre();
    l.close = {c.x - l.close.w * s / 2, c.y - l.close.h * s / 2, l.close.w * s, l.close.h * s};
  }
  auto closeFaded = [ca](Color c) { return Color{c.r, c.g, c.b, c.a * ca}; };
  if (!drawImageFit(ctx, "ui/video_close", l.close, ca)) {
    fillRect(ctx, l.close, closeFaded(Color::rgba8(40, 42, 52, 230)));
    const float in = l.close.w * 0.3f;
    const float x0 = l.close.x + in, y0 = l.close.y + in, x1 = l.close.x + l.close.w - in,
                y1 = l.close.y + l.close.h - in;
    SDL_BlendMode prev = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(ctx.sdl, &prev);
    SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.sdl, 240, 240, 245, Uint8(std::lround(ca * 255.f)));
    // Seven lines half a pixel apart thicken each diagonal of the cross to about three pixels.
    for (float d = -1.5f; d <= 1.5f; d += 0.5f) {
      SDL_RenderDrawLineF(ctx.sdl, x0 + d, y0, x1 + d, y1);
      SDL_RenderDrawLineF(ctx.sdl, x0 + d, y1, x1 + d, y0);
    }
    // The renderer is shared with other drawing, so its blend mode is put back.
    SDL_SetRenderDrawBlendMode(ctx.sdl, prev);
  }
}

// ---- scripted stand-in ----

ScriptedRewardedVideo::ScriptedRewardedVideo(Engine& e) : engine_(e) {
  ServiceHost& h = ServiceHost::of(e);
  h.add(this);
  host_ = &h;
}

ScriptedRewardedVideo::~ScriptedRewardedVideo() {
  if (ServiceHost* h = host_.get()) h->remove(this);
}

// Appended behind answers still waiting, so several calls build one sequence.
void ScriptedRewardedVideo::queueReadiness(std::vector<bool> answers) {
  readiness_.insert(readiness_.end(), answers.begin(), answers.end());
}

void ScriptedRewardedVideo::queueOutcome(Outcome o, int afterFrames) { outcomes_.push_back({o, afterFrames}); }

void ScriptedRewardedVideo::initialise(std::string_view gameId, bool) {
  gameId_ = std::string(gameId);
  initialised_ = true;
  ++initCalls_;
}

bool ScriptedRewardedVideo::isReady(std::string_view) {
  ++readyChecks_;
  if (!initialised_) return false;
  if (readiness_.empty()) return ready_;
  const bool r = readiness_.front();
  readiness_.pop_front();
  return r;
}

void ScriptedRewardedVideo::show(std::string_view placement, Callback done) {
  shown_.emplace_back(placement);
  Scripted s = default_;
  if (!initialised_) {
    // Fails after the standing delay and leaves the queued outcomes for shows made after
    // initialise().
    s.outcome = Outcome::Failed;
  } else if (!outcomes_.empty()) {
    s = outcomes_.front();
    outcomes_.pop_front();
  }
  // With a delay of 1, a show in frame 100 is due in frame 101. Negative delays count as 0, due at
  // the next tick, which may be in the same frame.
  pending_.push_back({std::move(done), s.outcome, engine_.time().frameCount + std::max(0, s.afterFrames)});
}

void ScriptedRewardedVideo::tick(Engine& e, const Pointer&) {
  const long long now = e.time().frameCount;
  // Take the due ones out first: a callback may show again.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Due entries leave in the order they were shown, and isShowing() no longer counts them when
    // their callbacks run.
    if (it->dueFrame <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due)
    if (d.done) d.done(d.outcome);
}

}  // namespace eng
