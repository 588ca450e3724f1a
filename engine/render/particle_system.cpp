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
  order_ = bursts;
  // A stable insertion sort: the lists are a few bursts long, and std::stable_sort takes a heap buffer.
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && order_[j].time < order_[j - 1].time; --j) std::swap(order_[j], order_[j - 1]);
  nextBurst_ = 0;
  fireBursts(0);  // bursts at the start show in this very frame
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  cycleDone_ = true;
  if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int n) {
  for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  Random& rnd = engine().random();
  Particle p;
  const float ang = (direction + rnd.range(-0.5f, 0.5f) * spread) * kDegToRad;
  const float speed = rnd.range(startSpeed.min, startSpeed.max);
  p.vel = {std::cos(ang) * speed, std::sin(ang) * speed};
  Vec2 at{};
  if (radius > 0) {
    const float a = rnd.range(0.f, 360.f) * kDegToRad, r = radius * std::sqrt(rnd.value());
    at = {std::cos(a) * r, std::sin(a) * r};
  }
  p.pos = worldSpace ? gameObject().position().xy() + at : at;
  p.lifetime = std::max(1e-3f, rnd.range(lifetime.min, lifetime.max));
  p.size = rnd.range(startSize.min, startSize.max);
  particles_.push_back(p);
}

void ParticleSystem::fireBursts(float upTo) {
  while (nextBurst_ < order_.size() && order_[nextBurst_].time <= upTo) emit(order_[nextBurst_++].count);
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
      const float step = std::min(remaining, std::max(0.f, duration - cycleTime_));
      cycleTime_ += step;
      remaining -= step;
      emitDebt_ += emissionRate * step;
      const int n = int(emitDebt_);
      emitDebt_ -= float(n);
      emit(n);
      fireBursts(cycleTime_);
      if (cycleTime_ >= duration) {
        if (!loop || duration <= 0) {
          cycleDone_ = true;
          break;
        }
        cycleTime_ = 0;
        nextBurst_ = 0;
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
      SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(ctx.sdl, b(c.r), b(c.g), b(c.b), b(c.a));
      SDL_RenderFillRectF(ctx.sdl, &dst);
    }
  }
}

}  // namespace eng
