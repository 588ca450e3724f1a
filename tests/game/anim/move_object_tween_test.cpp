// The tweens run in a real engine: which value goes out in which frame, how they end, which time drives them
// and which object owns them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/anim/move_object.h"
#include "tests/game/anim/ease_reference.h"

namespace {

using namespace ease_ref;
using eng::Vec3;

// The engine's fixed step as the frame delta carries it.
const double kDt = double(float(eng::kFrameStep));

// Starts whatever the test asks for in its first frame, like a game component would.
struct Caller : eng::Component {
  ENG_CLONEABLE(Caller)
  std::function<void(Caller&)> begin;
  void onStart() override {
    if (begin) begin(*this);
  }
};

struct FloatSample {
  long long frame;
  float value;
};
struct VectorSample {
  long long frame;
  Vec3 value;
};

// One engine with a MoveObject host and a separate caller object, recording every callback.
struct Rig {
  std::vector<FloatSample> floats;
  std::vector<VectorSample> vectors;
  std::vector<long long> completes;
  std::string events;  // 'u' per update, 'c' per completion, in call order

  eng::Engine engine;
  eng::GameObject* host = engine.createObject("Tweens");
  MoveObject* mover = host->addComponent<MoveObject>();
  eng::GameObject* callerObj = engine.createObject("Caller");
  Caller* caller = callerObj->addComponent<Caller>();

  long long frame() const { return engine.time().frameCount; }
  MoveObject::FloatCallback onFloat() {
    return [this](float v) {
      floats.push_back({frame(), v});
      events += 'u';
    };
  }
  MoveObject::VectorCallback onVector() {
    return [this](Vec3 v) {
      vectors.push_back({frame(), v});
      events += 'u';
    };
  }
  MoveObject::CompleteCallback onDone() {
    return [this] {
      completes.push_back(frame());
      events += 'c';
    };
  }
  // The caller starts a float tween in its first frame (frame 1).
  void startFloat(float from, float to, float time, Ease ease) {
    caller->begin = [=, this](Caller& c) {
      c.startTask(MoveObject::ValueTo(from, to, time, onFloat(), ease, onDone()));
    };
  }
  void startVector(Vec3 from, Vec3 to, float time, Ease ease) {
    caller->begin = [=, this](Caller& c) {
      c.startTask(MoveObject::ValueTo(from, to, time, onVector(), ease, onDone()));
    };
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame();
  }
};

// Frames whose progress is still below 1 for a tween of `time` at the given time scale (progress k*dt/time
// for k = 0, 1, ...). The test times are chosen well away from a whole number of frames.
int framesBelowOne(double time, double scale = 1) {
  const double steps = time / (kDt * scale);
  EXPECT_GT(std::fabs(steps - std::round(steps)), 1e-3) << "ambiguous test time " << time;
  return int(std::ceil(steps));
}

void expectNear(Vec3 got, Vec3 want, double tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
void expectEq(Vec3 got, Vec3 want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

// ---- float tween ----

// Each EaseType integer selects its own curve: the values per frame follow that member's closed form at the
// tween's progress, and the tween ends on the exact end value one frame after its last curve step.
TEST(MoveObjectFloatTween, EveryEaseTypeDrivesItsCurveFrameByFrame) {
  const float from = -2, to = 3, time = 0.51f;
  const int k = framesBelowOne(time);  // curve steps at progress < 1; one more at progress >= 1
  ASSERT_EQ(k, 31);
  for (const Curve& c : curves()) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.startFloat(from, to, time, Ease(int(c.type)));
    r.run(k + 10);
    ASSERT_EQ(r.floats.size(), size_t(k + 2));
    for (int i = 0; i <= k; ++i) {
      EXPECT_EQ(r.floats[i].frame, 1 + i);
      const double p = i * kDt / time;
      const double want = from + (to - from) * c.ref(p);
      if (std::isnan(want)) {  // easeInCirc past progress 1: the float form really evaluates it there
        EXPECT_TRUE(std::isnan(r.floats[i].value)) << "step " << i;
        continue;
      }
      EXPECT_NEAR(r.floats[i].value, want, 1e-4) << "step " << i << " p=" << p;
    }
    EXPECT_EQ(r.floats.back().frame, k + 2);
    EXPECT_EQ(r.floats.back().value, to);
    EXPECT_EQ(r.completes, std::vector<long long>{k + 2});
    EXPECT_EQ(r.events.substr(r.events.size() - 2), "uc");
  }
}

// The curve's last step is taken a little past progress 1, so an overshooting curve goes beyond its own end
// value there; the next frame snaps to `to`.
TEST(MoveObjectFloatTween, LastCurveStepIsPastTheEndThenSnapsToTo) {
  Rig r;
  r.startFloat(0, 10, 0.51f, Ease::easeOutBack);
  r.run(40);
  ASSERT_EQ(r.floats.size(), 33u);
  EXPECT_EQ(r.floats[0].frame, 1);  // the frame it was started in
  EXPECT_NEAR(r.floats[0].value, 0.0f, 1e-5);

  const double lastP = 31 * kDt / 0.51;
  ASSERT_GT(lastP, 1.0);
  const FloatSample& last = r.floats[31];
  EXPECT_GT(last.value, 10.0f);
  EXPECT_GT(last.value, MoveObject::easeOutBack(0, 10, 1.0f));
  EXPECT_NEAR(last.value, 10 * cOutBack(lastP), 1e-4);

  EXPECT_EQ(r.floats[32].value, 10.0f);
  EXPECT_EQ(r.floats[32].frame, 33);
  EXPECT_EQ(r.completes, std::vector<long long>{33});
  EXPECT_EQ(r.events, std::string(33, 'u') + "c");
}

// easeInExpo starts 2^-10 of the distance above `from`; the tween still lands exactly on `to`.
TEST(MoveObjectFloatTween, ExpoStartsOffFromButEndsExactlyOnTo) {
  Rig r;
  r.startFloat(2, 6, 0.51f, Ease::easeInExpo);
  r.run(40);
  ASSERT_FALSE(r.floats.empty());
  EXPECT_EQ(r.floats.front().value, 2.00390625f);
  EXPECT_EQ(r.floats.back().value, 6.0f);
}

TEST(MoveObjectFloatTween, DefaultsAreEaseOutExpoAndNoCompletion) {
  Rig r;
  r.caller->begin = [&](Caller& c) { c.startTask(MoveObject::ValueTo(0.0f, 1.0f, 0.51f, r.onFloat())); };
  r.run(40);
  ASSERT_EQ(r.floats.size(), 33u);
  for (int i = 0; i <= 31; ++i) EXPECT_NEAR(r.floats[i].value, cOutExpo(i * kDt / 0.51), 1e-5) << i;
  EXPECT_EQ(r.floats.back().value, 1.0f);
  EXPECT_TRUE(r.completes.empty());
}

// Callbacks per tween length: the float form takes (frames below progress 1) + 2, the vector form + 1.
TEST(MoveObjectTween, FrameCountFollowsTime) {
  const float times[] = {0.01f, 0.105f, 0.51f, 1.31f};
  for (float t : times) {
    SCOPED_TRACE(t);
    const int k = framesBelowOne(t);
    Rig rf;
    rf.startFloat(0, 1, t, Ease::linear);
    rf.run(k + 10);
    EXPECT_EQ(rf.floats.size(), size_t(k + 2));
    EXPECT_EQ(rf.completes, std::vector<long long>{k + 2});

    Rig rv;
    rv.startVector({0, 0, 0}, {1, 2, 3}, t, Ease::linear);
    rv.run(k + 10);
    EXPECT_EQ(rv.vectors.size(), size_t(k + 1));
    EXPECT_EQ(rv.completes, std::vector<long long>{k + 1});
  }
}

// Progress runs on scaled time: at time scale 0 the tween repeats its value and does not finish; when time
// runs again it carries on where it stood.
TEST(MoveObjectTween, TimeScaleZeroHoldsTheTween) {
  Rig normal;
  normal.startFloat(0, 1, 0.51f, Ease::easeInOutSine);
  normal.run(40);
  ASSERT_EQ(normal.completes, std::vector<long long>{33});

  Rig held;
  held.startFloat(0, 1, 0.51f, Ease::easeInOutSine);
  held.run(10);
  held.engine.setTimeScale(0);
  held.run(20);  // frames 11..30 add no time
  EXPECT_TRUE(held.completes.empty());
  held.engine.setTimeScale(1);
  held.run(40);

  // Frame 11 still used frame 10's delta; frames 12..31 repeat it.
  ASSERT_GE(held.floats.size(), 31u);
  for (int f = 11; f <= 31; ++f) EXPECT_EQ(held.floats[f - 1].value, held.floats[10].value) << "frame " << f;
  EXPECT_EQ(held.completes, std::vector<long long>{33 + 20});

  // Apart from the held frames the values are the same as without the pause.
  std::vector<float> distinct;
  for (auto& s : held.floats)
    if (distinct.empty() || distinct.back() != s.value) distinct.push_back(s.value);
  std::vector<float> expected;
  for (auto& s : normal.floats) expected.push_back(s.value);
  EXPECT_EQ(distinct, expected);
}

TEST(MoveObjectTween, HalfTimeScaleTakesTwiceTheFrames) {
  Rig r;
  r.engine.setTimeScale(0.5f);
  r.startFloat(0, 1, 0.51f, Ease::easeInQuad);
  const int k = framesBelowOne(0.51, 0.5);
  ASSERT_EQ(k, 62);
  r.run(k + 10);
  ASSERT_EQ(r.floats.size(), size_t(k + 2));
  for (int i = 0; i <= k; ++i) EXPECT_NEAR(r.floats[i].value, cInQuad(i * kDt * 0.5 / 0.51), 1e-5) << i;
  EXPECT_EQ(r.completes, std::vector<long long>{k + 2});
}

// ---- vector tween ----

// Each component eased on its own; the curve is only evaluated below progress 1, and the first frame that
// reaches 1 delivers `to` exactly.
TEST(MoveObjectVectorTween, ComponentsFollowTheCurveAndEndOnTo) {
  const Vec3 from{0, 10, -4}, to{6, -2, 4};
  Rig r;
  r.startVector(from, to, 0.51f, Ease::easeInOutSine);
  r.run(40);
  ASSERT_EQ(r.vectors.size(), 32u);
  for (int i = 0; i < 31; ++i) {
    SCOPED_TRACE(i);
    const double p = i * kDt / 0.51;
    ASSERT_LT(p, 1.0);
    EXPECT_EQ(r.vectors[i].frame, 1 + i);
    const double c = cInOutSine(p);
    expectNear(r.vectors[i].value,
               {float(from.x + (to.x - from.x) * c), float(from.y + (to.y - from.y) * c),
                float(from.z + (to.z - from.z) * c)},
               1e-4);
  }
  EXPECT_EQ(r.vectors[31].frame, 32);
  expectEq(r.vectors[31].value, to);
  EXPECT_EQ(r.completes, std::vector<long long>{32});
  EXPECT_EQ(r.events.substr(r.events.size() - 2), "uc");
}

// Unlike the float form, an overshooting curve never shows its past-the-end value.
TEST(MoveObjectVectorTween, NeverEvaluatesTheCurveAtOrPastOne) {
  Rig r;
  r.startVector({0, 0, 0}, {10, 10, 10}, 0.51f, Ease::easeOutBack);
  r.run(40);
  ASSERT_EQ(r.vectors.size(), 32u);
  EXPECT_NEAR(r.vectors[30].value.x, 10 * cOutBack(30 * kDt / 0.51), 1e-4);
  expectEq(r.vectors[31].value, {10, 10, 10});
}

TEST(MoveObjectVectorTween, ShorterThanOneFrameGivesStartThenEnd) {
  const Vec3 from{1, 2, 3}, to{-1, 5, 0};
  Rig r;
  r.startVector(from, to, 0.01f, Ease::linear);
  r.run(10);
  ASSERT_EQ(r.vectors.size(), 2u);
  EXPECT_EQ(r.vectors[0].frame, 1);
  expectEq(r.vectors[0].value, from);
  EXPECT_EQ(r.vectors[1].frame, 2);
  expectEq(r.vectors[1].value, to);
  EXPECT_EQ(r.completes, std::vector<long long>{2});
}

// ---- failure and edge cases ----

// punch has no curve, nor has an integer outside the enumeration: the tween logs, calls nothing, ends at once.
TEST(MoveObjectTween, InvalidEaseTypeLogsAndEndsAtOnce) {
  eng::log::setEnabled(true);
  const Ease bad[] = {Ease::punch, Ease(33), Ease(-1)};
  for (Ease e : bad) {
    SCOPED_TRACE(int(e));
    Rig r;
    r.run(1);
    testing::internal::CaptureStderr();
    eng::TaskHandle hf = r.caller->startTask(MoveObject::ValueTo(0.0f, 1.0f, 0.5f, r.onFloat(), e, r.onDone()));
    eng::TaskHandle hv = r.caller->startTask(
        MoveObject::ValueTo(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0.5f, r.onVector(), e, r.onDone()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(hf.done());
    EXPECT_TRUE(hv.done());
    r.run(5);
    EXPECT_TRUE(r.events.empty()) << r.events;
    size_t hits = 0;
    for (size_t at = err.find("MoveObject::ValueTo() Invalid EaseType!!"); at != std::string::npos;
         at = err.find("MoveObject::ValueTo() Invalid EaseType!!", at + 1))
      ++hits;
    EXPECT_EQ(hits, 2u) << err;
  }
}

// Not a case the game produces; both forms then deliver `to` and complete in the starting frame.
TEST(MoveObjectTween, NonPositiveTimeDeliversTheEndAtOnce) {
  for (float t : {0.0f, -1.0f}) {
    SCOPED_TRACE(t);
    Rig r;
    r.startFloat(2, 6, t, Ease::easeInQuad);
    r.run(5);
    ASSERT_EQ(r.floats.size(), 1u);
    EXPECT_EQ(r.floats[0].frame, 1);
    EXPECT_EQ(r.floats[0].value, 6.0f);
    EXPECT_EQ(r.completes, std::vector<long long>{1});

    Rig rv;
    rv.startVector({0, 0, 0}, {1, 2, 3}, t, Ease::easeInQuad);
    rv.run(5);
    ASSERT_EQ(rv.vectors.size(), 1u);
    expectEq(rv.vectors[0].value, {1, 2, 3});
    EXPECT_EQ(rv.completes, std::vector<long long>{1});
  }
}

// ---- ownership ----

TEST(MoveObjectTween, ValueToBelongsToTheObjectThatStartsIt) {
  Rig r;
  r.startFloat(0, 1, 0.51f, Ease::linear);
  r.run(5);
  r.callerObj->setActive(false);
  r.run(40);
  EXPECT_EQ(r.floats.size(), 5u);
  EXPECT_TRUE(r.completes.empty());
}

TEST(MoveObjectTween, AsyncValueToRunsOnTheRegisteredInstance) {
  // Deactivating the caller does not stop it...
  {
    Rig r;
    ASSERT_EQ(MoveObject::m_Instance.get(), r.mover);
    r.caller->begin = [&](Caller&) {
      MoveObject::AsyncValueTo(0.0f, 1.0f, 0.51f, r.onFloat(), Ease::linear, r.onDone());
    };
    r.run(5);
    r.callerObj->setActive(false);
    r.run(40);
    EXPECT_EQ(r.floats.size(), 33u);
    EXPECT_EQ(r.completes, std::vector<long long>{33});
  }
  // ...deactivating the instance's object does.
  {
    Rig r;
    r.caller->begin = [&](Caller&) {
      MoveObject::AsyncValueTo(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0.51f, r.onVector(), Ease::linear, r.onDone());
    };
    r.run(5);
    r.host->setActive(false);
    r.run(40);
    EXPECT_EQ(r.vectors.size(), 5u);
    EXPECT_TRUE(r.completes.empty());
  }
}

TEST(MoveObjectTween, LaterInstanceReplacesTheEarlierOne) {
  Rig r;
  eng::GameObject* host2 = r.engine.createObject("Tweens2");
  auto* mover2 = host2->addComponent<MoveObject>();
  EXPECT_EQ(MoveObject::m_Instance.get(), mover2);
  r.caller->begin = [&](Caller&) {
    MoveObject::AsyncValueTo(0.0f, 1.0f, 0.51f, r.onFloat(), Ease::linear, r.onDone());
  };
  r.run(3);
  r.host->setActive(false);  // the earlier instance: not the host
  r.run(10);
  host2->setActive(false);  // the registered one
  r.run(40);
  EXPECT_EQ(r.floats.size(), 13u);
  EXPECT_TRUE(r.completes.empty());
}

TEST(MoveObjectTween, AsyncValueToWithoutInstanceDoesNothing) {
  eng::log::setEnabled(true);
  Rig r;
  r.engine.destroy(r.host);
  r.run(1);
  ASSERT_FALSE(MoveObject::m_Instance);
  testing::internal::CaptureStderr();
  MoveObject::AsyncValueTo(0.0f, 1.0f, 0.5f, r.onFloat(), Ease::linear, r.onDone());
  MoveObject::AsyncValueTo(Vec3{}, Vec3{1, 1, 1}, 0.5f, r.onVector(), Ease::linear, r.onDone());
  const std::string err = testing::internal::GetCapturedStderr();
  r.run(40);
  EXPECT_TRUE(r.events.empty());
  EXPECT_NE(err.find("AsyncValueTo"), std::string::npos) << err;
}

// ---- accelerated motion ----

TEST(MoveObjectMotion, AcceleratedMotionFollowsTheParabolaAndEndsAtT) {
  const Vec3 from{1, 2, 0}, v{3, -1, 0.5f}, a{0, -9.81f, 2};
  const float t = 0.51f;
  std::vector<VectorSample> got;
  Rig r;
  r.caller->begin = [&](Caller& c) {
    c.startTask(MoveObject::AcceleratedMotion(from, v, a, t, [&](Vec3 p) { got.push_back({r.frame(), p}); }));
  };
  r.run(40);
  const int k = framesBelowOne(t);
  ASSERT_EQ(got.size(), size_t(k + 1));
  auto at = [&](double e) {
    return Vec3{float(from.x + v.x * e + a.x * e * e / 2), float(from.y + v.y * e + a.y * e * e / 2),
                float(from.z + v.z * e + a.z * e * e / 2)};
  };
  for (int i = 0; i < k; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].frame, 1 + i);
    expectNear(got[i].value, at(i * kDt), 1e-5);
  }
  EXPECT_EQ(got.back().frame, k + 1);
  expectNear(got.back().value, at(t), 1e-5);
}

// CalcAcceleration and CalcSpeed solve s = v*t + a*t^2/2 for a and for v.
TEST(MoveObjectMotion, CalcAccelerationAndSpeedSolveTheMotion) {
  struct Case {
    Vec3 s, v;
    float t;
    Vec3 a;  // worked by hand: 2s/t^2 - 2v/t
  };
  const Case cases[] = {
      {{4, 0, -2}, {1, 2, 0}, 2, {1, -2, -1}},
      {{1, 1, 0}, {0, 0, 0}, 0.5f, {8, 8, 0}},
      {{0, 0, 0}, {3, -1, 0}, 0.25f, {-24, 8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const Vec3 a = MoveObject::CalcAcceleration(c.s, c.v, c.t);
    expectNear(a, c.a, 1e-4);
    expectNear(MoveObject::CalcSpeed(c.s, a, c.t), c.v, 1e-4);
    expectNear(c.v * c.t + a * c.t * c.t / 2, c.s, 1e-4);
  }
  expectNear(MoveObject::CalcSpeed({4, 0, -2}, {0, -10, 0}, 2), {2, 10, -1}, 1e-5);

  // Driving AcceleratedMotion with a solved acceleration ends exactly the displacement away.
  const Vec3 from{-3, 1, 0}, s{4, -3, 1}, v{2, 0, 0};
  const float t = 0.51f;
  Vec3 last{};
  Rig r;
  r.caller->begin = [&](Caller& c) {
    c.startTask(
        MoveObject::AcceleratedMotion(from, v, MoveObject::CalcAcceleration(s, v, t), t, [&](Vec3 p) { last = p; }));
  };
  r.run(40);
  expectNear(last, from + s, 1e-5);
}

}  // namespace
