// Particle systems: bursts, emission over a cycle, lifetime, gravity, determinism.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using ParticleTest = RenderScene;

// Gives a system whose particles start without speed, 0.5 units wide and white, and come only from
// bursts or emit(), so counts and pixels are predictable. Tests set the remaining fields before
// the first frame, and the start burst follows them.
ParticleSystem* still(GameObject* o) {
  auto* ps = o->addComponent<ParticleSystem>();
  ps->startSpeed = {0, 0};
  ps->startSize = {0.5f, 0.5f};
  ps->startColor = ps->endColor = {1, 1, 1, 1};
  ps->emissionRate = 0;
  return ps;
}

TEST_F(ParticleTest, BurstDrawsThenEndsAfterItsLifetime) {
  auto* ps = still(object("sparkle", {1, 1, 0}));
  ps->bursts = {{0, 30}};
  ps->lifetime = {0.5f, 0.5f};
  // The cycle ends after 12 frames, before the particles do. At frame 31 both are over, so
  // isPlaying() must have turned false.
  ps->duration = 0.2f;
  frames();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 30);
  EXPECT_TRUE(near(at({1, 1}), kWhite));
  // Particles reach 0.25 units from the centre, and this probe is 0.4 away.
  EXPECT_TRUE(near(at({1.4f, 1}), kGrey));

  frames(28);  // 29 frames: just under half a second
  EXPECT_EQ(ps->particleCount(), 30);
  frames(2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(near(at({1, 1}), kGrey));
  frames(60);
  EXPECT_EQ(ps->particleCount(), 0);  // no second cycle without loop
}

TEST_F(ParticleTest, ACopyMadeAheadHasRoomForItsFirstBurstBeforeItPlays) {
  engine.setRecycling(true);
  GameObject* tmpl = engine.createTemplate("sparkle");
  auto* ps = still(tmpl);
  ps->bursts = {{0, 30}};
  ps->lifetime = {0.5f, 0.5f};
  // Comes after the bursts are set, since the room to take ahead depends on them.
  engine.reserveCopies(*tmpl, 1);
  auto* copy = engine.instantiate(*tmpl)->getComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_GE(copy->particles().capacity(), 30u);
  // A vector that has to grow moves its data, so an unchanged pointer after the burst proves that
  // nothing was reallocated.
  const ParticleSystem::Particle* room = copy->particles().data();
  frames();
  EXPECT_EQ(copy->particleCount(), 30);
  EXPECT_EQ(copy->particles().data(), room);  // the burst went into the room taken ahead
}

TEST_F(ParticleTest, EmissionRateOverTheCycleAndLooping) {
  struct Case {
    const char* what;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    bool loop;
    int frames;
    int expected;
  };
  // The expected counts are totals emitted, since no particle dies within the runs. In the last
  // case 125 frames are 2.08 s, so cycles start at 0, 1 and 2 s: two full ones of 12 and the first
  // burst of the third, 29 in all.
  const Case cases[] = {
      {"60 per second for half a second", 60, {}, false, 30, 30},
      {"emission stops with the cycle", 60, {}, false, 120, 60},
      {"bursts at their times", 0, {{0, 5}, {0.5f, 7}}, false, 45, 12},
      {"looping repeats the bursts", 0, {{0, 5}, {0.5f, 7}}, true, 125, 5 + 7 + 5 + 7 + 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = object("fx", {0, 0, 0});
    auto* ps = still(o);
    ps->lifetime = {100, 100};
    ps->duration = 1;
    ps->emissionRate = c.rate;
    ps->bursts = c.bursts;
    ps->loop = c.loop;
    frames(c.frames);
    // The tolerance allows one particle more or less at a frame boundary, yet a missing burst of 5
    // or 7 still fails.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    engine.destroy(o);
  }
}

TEST_F(ParticleTest, BurstsFireByTimeWhateverTheirListOrder) {
  // Out of order, with two bursts at the same time; the cycle loops once within the checks.
  const std::vector<ParticleSystem::Burst> listed{{0.5f, 7}, {0, 5}, {0.25f, 3}, {0.25f, 1}};
  auto* ps = still(object("fx", {0, 0, 0}));
  ps->lifetime = {100, 100};
  ps->duration = 1;
  ps->loop = true;
  ps->bursts = listed;
  // One cycle adds 5 at 0 s, 4 at 0.25 s and 7 at 0.5 s, 16 in all. Frame 80 is 1.33 s: 16 from
  // the first cycle plus 9 from the second makes 25.
  const struct {
    int frame, expected;
  } checks[] = {{1, 5}, {10, 5}, {20, 9}, {40, 16}, {59, 16}, {70, 21}, {80, 25}, {100, 32}};
  int at = 0;
  for (const auto& c : checks) {
    // frames() takes a number of frames to run, not a frame to reach, so the frames already done
    // are subtracted.
    frames(c.frame - at);
    at = c.frame;
    EXPECT_EQ(ps->particleCount(), c.expected) << "frame " << c.frame;
  }

  // The same particles, random draws included, as the list sorted by time.
  auto run = [](const std::vector<ParticleSystem::Burst>& bursts) {
    // Each run has its own engine and seed, so the draws made by the scene above cannot shift its
    // random sequence.
    Engine e;
    e.random().reseed(3);
    auto* p = e.createObject("fx")->addComponent<ParticleSystem>();
    p->bursts = bursts;
    p->loop = true;
    p->lifetime = {100, 100};
    for (int i = 0; i < 80; ++i) e.frame();
    std::vector<float> out;
    for (auto& q : p->particles()) out.insert(out.end(), {q.pos.x, q.pos.y, q.vel.x, q.size});
    return out;
  };
  const auto sorted = run({{0, 5}, {0.25f, 3}, {0.25f, 1}, {0.5f, 7}});
  // Four floats for each of the 25 particles alive after 80 frames.
  EXPECT_EQ(sorted.size(), 4u * 25);
  EXPECT_EQ(run(listed), sorted);
  // Without the 0.25 s bursts the result must differ, which shows that the comparison above can
  // fail.
  EXPECT_NE(run({{0, 5}, {0.5f, 7}}), sorted);
}

TEST_F(ParticleTest, StopAndEmitAndPlayOnAwake) {
  auto* ps = still(object("fx", {0, 0, 0}));
  ps->playOnAwake = false;
  ps->bursts = {{0, 10}};
  ps->lifetime = {10, 10};
  frames(5);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emit(3);
  // emit() works on a system that is not playing.
  EXPECT_EQ(ps->particleCount(), 3);
  ps->play();
  EXPECT_EQ(ps->particleCount(), 13);  // the start burst lands at once
  // Set before stop() so that the check has something to catch: ten more frames at this rate would
  // add ten particles.
  ps->emissionRate = 60;
  ps->stop();
  frames(10);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 13);  // alive ones live on
  ps->stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticles) {
  auto* ps = still(object("drop", {0, 2, 0}));
  ps->gravityModifier = 1;
  ps->startSpeed = {1, 1};
  ps->direction = 0;
  ps->spread = 0;
  ps->lifetime = {5, 5};
  ps->bursts = {{0, 1}};
  frames(30);  // half a second of flight (the burst lands in the first frame, before its first step)
  ASSERT_EQ(ps->particleCount(), 1);
  const auto p = ps->particles()[0];
  // Direction 0 is along +x, so 1 unit/s for 30 steps of 1/60 s gives 0.5.
  EXPECT_NEAR(p.pos.x, 0.5f, 0.02f);
  // Free fall over 0.5 s is 1.23 units, so y is about 0.77. The tolerance covers the error of
  // moving in steps rather than along the exact curve.
  EXPECT_NEAR(p.pos.y, 2 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(p.vel.y, -4.8f);
}

TEST_F(ParticleTest, ColourAndSizeChangeOverLifetime) {
  auto* ps = still(object("puff", {0, 0, 0}));
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 1};
  ps->startSize = {1, 1};
  ps->endSizeScale = 0.2f;
  ps->lifetime = {1, 1};
  ps->bursts = {{0, 1}};
  frames();
  // After one of 60 frames the blend is 1/60: red 255 - 4.25 = 251, blue 4. The width is still
  // about 0.99, so the next probe, 0.4 out, is covered too.
  EXPECT_TRUE(near(at({0, 0}), {251, 0, 4, 255}, 6));
  EXPECT_TRUE(near(at({0.4f, 0}), {251, 0, 4, 255}, 6));
  frames(44);  // three quarters of the life: a quarter red, 0.4 units wide
  EXPECT_TRUE(near(at({0, 0}), {64, 0, 191, 255}, 6));
  EXPECT_TRUE(near(at({0.3f, 0}), kGrey));
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  auto run = [](std::uint64_t seed) {
    Engine e;
    e.random().reseed(seed);
    auto* ps = e.createObject("fx")->addComponent<ParticleSystem>();
    ps->bursts = {{0, 20}};
    ps->startSpeed = {1, 3};
    ps->lifetime = {1, 2};
    for (int i = 0; i < 20; ++i) e.frame();
    std::vector<float> out;
    for (auto& p : ps->particles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.lifetime});
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  // Three floats for each of 20 particles, none of which dies in 20 frames. Checked first, because
  // two empty results would also be equal.
  ASSERT_EQ(a.size(), 60u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace eng::test
