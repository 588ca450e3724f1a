/*
 * Runs an emission cycle and the particles it leaves behind. In simulate(), living particles age
 * and move first, then cycle time advances and turns the steady rate and due bursts into emit()
 * calls, which create particles through spawn(). Ending the cycle stops emission only: particles
 * already alive keep moving until their lifetime is over. play() has to reset the cycle time, the
 * debt and the burst markers together, since they describe one cycle.
 */
#include "engine/render/particle_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

void ParticleSystem::onStart() {
  if (playOnAwake && !playing_) play();
}

void ParticleSystem::play() {
  playing_ = true;
  cycleDone_ = false;
  cycleTime_ = 0;
  emitDebt_ = 0;
  fired_ = -1;
  firedCount_ = 0;
  // Room for the most particles the settings can have alive at once, taken now rather than while they spawn.
  particles_.reserve(size_t(peakParticles()));
  fireBursts(0);  // bursts at the start show in this very frame
}

// An estimate for reserving memory, capped by maxParticles; direct emit() calls are not counted.
// Looping with a duration of 1, a life of 2.5 and bursts totalling 10 gives 10 * (3 + 1) = 40.
int ParticleSystem::peakParticles() const {
  const double life = std::max({1e-3, double(lifetime.min), double(lifetime.max)});
  double burst = 0;
  for (const Burst& b : bursts) burst += std::max(0, b.count);
  // A looping cycle shorter than a particle's life has several cycles' bursts alive together.
  if (loop && duration > 0) burst *= std::ceil(life / double(duration)) + 1;
  const double emitting = loop ? life : std::min(life, double(std::max(0.f, duration)));
  const double emitted = emissionRate > 0 ? std::ceil(double(emissionRate) * emitting) + 1 : 0;
  return int(std::clamp(burst + emitted, 0.0, double(std::max(0, maxParticles))));
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  cycleDone_ = true;
  if (clearParticles) particles_.clear();
}

// At the maxParticles cap the rest of n is dropped, not postponed.
void ParticleSystem::emit(int n) {
  for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  // The order of the random draws is part of a replay: adding or moving one changes the particles
  // that follow.
  Random& rnd = engine().random();
  Particle p;
  const float ang = (direction + rnd.range(-0.5f, 0.5f) * spread) * kDegToRad;
  const float speed = rnd.range(startSpeed.min, startSpeed.max);
  p.vel = {std::cos(ang) * speed, std::sin(ang) * speed};
  Vec2 at{};
  if (radius > 0) {
    // The square root spreads points evenly over the area: a value of 0.25 lands at half the
    // radius, whose circle holds a quarter of the area.
    const float a = rnd.range(0.f, 360.f) * kDegToRad, r = radius * std::sqrt(rnd.value());
    at = {std::cos(a) * r, std::sin(a) * r};
  }
  p.pos = worldSpace ? gameObject().position().xy() + at : at;
  // The floor keeps draw() from dividing the age by zero.
  p.lifetime = std::max(1e-3f, rnd.range(lifetime.min, lifetime.max));
  p.size = rnd.range(startSize.min, startSize.max);
  particles_.push_back(p);
}

int ParticleSystem::nextBurst() const {
  // The first burst after the last one fired, by time and then by list position (a stable order).
  int next = -1;
  for (int i = 0; i < int(bursts.size()); ++i) {
    const float t = bursts[size_t(i)].time;
    // Times {0.5, 0, 0.5} fire as indices 1, 0, 2: the index breaks the tie, so equal times
    // neither repeat nor get lost.
    const bool after = fired_ < 0 || t > firedTime_ || (t == firedTime_ && i > fired_);
    if (after && (next < 0 || t < bursts[size_t(next)].time)) next = i;
  }
  return next;
}

void ParticleSystem::fireBursts(float upTo) {
  for (int i = nextBurst(); i >= 0 && bursts[size_t(i)].time <= upTo; i = nextBurst()) {
    fired_ = i;
    firedTime_ = bursts[size_t(i)].time;
    ++firedCount_;
    emit(bursts[size_t(i)].count);
  }
}

void ParticleSystem::update() {
  simulate(useUnscaledTime ? engine().time().unscaledDeltaTime : engine().time().deltaTime);
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what is alive first, so particles born this frame start exactly at the emitter.
  const Vec2 g{0, -9.81f * gravityModifier};
  for (auto& p : particles_) {
    p.age += dt;
    p.vel += g * dt;
    p.pos += p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && !cycleDone_) {
    float remaining = dt;
    // A long step may cross the end of the cycle (and start the next one when looping).
    for (int guard = 0; guard < 16 && remaining > 0; ++guard) {
      // With a duration of 1, a cycle time of 0.9 and a dt of 0.25, a looping system takes a step
      // of 0.1, wraps, then one of 0.15. After 16 passes the rest of dt is dropped, which bounds
      // the work for tiny durations.
      const float step = std::min(remaining, std::max(0.f, duration - cycleTime_));
      cycleTime_ += step;
      remaining -= step;
      emitDebt_ += emissionRate * step;
      const int n = int(emitDebt_);
      // The fraction is carried over: a rate of 10 over steps of 0.25 emits 2, then 3.
      emitDebt_ -= float(n);
      emit(n);
      if (firedCount_ < bursts.size()) fireBursts(cycleTime_);
      if (cycleTime_ >= duration) {
        // A cycle without length ends even when looping, because its time could not advance.
        if (!loop || duration <= 0) {
          cycleDone_ = true;
          break;
        }
        cycleTime_ = 0;
        fired_ = -1;
        firedCount_ = 0;
        fireBursts(0);
      }
    }
  }
  if (cycleDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  Texture tex;
  if (!texture.empty()) {
    tex = ctx.texture(texture);
    if (!tex) return;
  }
  // Local particles follow the object through its matrix, but only their positions do: the drawn
  // size ignores the object's scale.
  const Mat4 m = worldSpace ? Mat4::identity() : gameObject().worldMatrix();
  auto b = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
  for (const auto& p : particles_) {
    const float t = clamp01(p.age / p.lifetime);
    const Color c = lerp(startColor, endColor, t);
    if (c.a <= 0) continue;
    const float size = p.size * lerp(1.f, endSizeScale, t);
    if (size <= 0) continue;
    const Vec2 w = m.transformPoint({p.pos.x, p.pos.y, 0}).xy();
    if (!ctx.mayShow(w, size)) continue;
    const Vec2 s = ctx.toScreen(w);
    const float px = size * ctx.ppu;
    const SDL_FRect dst{s.x - px * 0.5f, s.y - px * 0.5f, px, px};
    if (tex) {
      SDL_SetTextureColorMod(tex.sdl, b(c.r), b(c.g), b(c.b));
      SDL_SetTextureAlphaMod(tex.sdl, b(c.a));
      SDL_RenderCopyF(ctx.sdl, tex.sdl, nullptr, &dst);
    } else {
      // The blend mode is shared renderer state, so it is set here for the fade to show.
      SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(ctx.sdl, b(c.r), b(c.g), b(c.b), b(c.a));
      SDL_RenderFillRectF(ctx.sdl, &dst);
    }
  }
}

}  // namespace eng
