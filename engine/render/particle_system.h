#pragma once
// Small particle effects: bursts and a steady emission rate within a (looping) cycle, particles that fly,
// fall with gravity, fade and grow or shrink over their life. Randomness comes from the engine's seeded
// source so a run replays exactly.
#include <string>
#include <vector>

#include "engine/render/render_component.h"

namespace eng {

struct FloatRange {
  float min = 1, max = 1;
};

class ParticleSystem : public RenderComponent {
 public:
  ENG_CLONEABLE(ParticleSystem)

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 10;
  };
  struct Particle {
    Vec2 pos;  // world (or local, without worldSpace)
    Vec2 vel;
    float age = 0, lifetime = 1, size = 0.1f;
  };

  // ---- emission ----
  float duration = 1;  // length of one cycle
  bool loop = false;
  bool playOnAwake = true;  // play() at the first frame
  float emissionRate = 0;   // particles per second while the cycle runs
  std::vector<Burst> bursts;
  int maxParticles = 500;
  // ---- start values ----
  FloatRange lifetime{1, 1};
  FloatRange startSpeed{2, 2};
  FloatRange startSize{0.2f, 0.2f};
  float direction = 90;  // degrees, 0 = +x, 90 = up
  float spread = 360;    // full width of the cone in degrees
  float radius = 0;      // particles start anywhere within this circle
  // ---- over lifetime ----
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float endSizeScale = 1;     // size at the end of life, as a factor of the start size
  float gravityModifier = 0;  // times the world gravity (0, -9.81)
  bool worldSpace = true;     // false: particles move with the object
  bool useUnscaledTime = false;
  std::string texture;  // empty: plain squares

  void play();                             // restart the cycle (particles alive stay)
  void stop(bool clearParticles = false);  // no further emission
  void clear() { particles_.clear(); }
  void emit(int n);         // n particles now, playing or not
  void simulate(float dt);  // what update() does each frame

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !cycleDone_; }
  bool isAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void onStart() override;
  void update() override;
  void draw(DrawContext& ctx) override;

 private:
  void spawn();
  void fireBursts(float upTo);
  int nextBurst() const;
  int peakParticles() const;
  void reserveAhead() override { particles_.reserve(size_t(peakParticles())); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool cycleDone_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  // The last burst fired in this cycle, in (time, list position) order; bursts are fired in that order
  // without a sorted copy of the list.
  float firedTime_ = 0;
  int fired_ = -1;
  size_t firedCount_ = 0;  // bursts fired in this cycle: none left to look for once all have
};

}  // namespace eng
