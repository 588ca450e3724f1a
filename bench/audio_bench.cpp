// Cost of mixing one second of sound with five sources playing: two stereo music loops (one taking over from
// the other), a looping ambience and two effects re-triggered often, as in play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace {

using namespace eng;

constexpr int kRate = Audio::kSampleRate;

ClipRef tone(float seconds, int channels, float hz) {
  const auto frames = std::int64_t(seconds * kRate);
  std::vector<std::int16_t> s(size_t(frames * channels));
  for (std::int64_t k = 0; k < frames; ++k)
    for (int c = 0; c < channels; ++c)
      s[size_t(k * channels + c)] = std::int16_t(8000 * std::sin(6.2831853 * hz * double(k) / kRate + c));
  return std::make_shared<AudioClip>(std::move(s), channels, kRate);
}

// The mixer alone, the way SDL's callback pulls it: blocks of 1024 frames of float stereo.
void BM_MixFiveVoicesOneSecond(benchmark::State& state) {
  Mixer m(kRate);
  const ClipRef music = tone(8.f, 2, 220), ambience = tone(3.f, 1, 90), blip = tone(0.15f, 1, 880);
  const auto blockFrames = std::size_t(state.range(0));
  std::vector<float> out(blockFrames * Mixer::kChannels);
  m.play(music, {0.8f, true});
  m.play(music, {0.3f, true, kRate / 2});
  m.play(ambience, {0.5f, true});
  for (auto _ : state) {
    std::size_t left = kRate;
    int block = 0;
    while (left > 0) {
      const std::size_t n = std::min(left, blockFrames);
      // Two effects keep sounding: a new one whenever the last has ended.
      if (block++ % 4 == 0 && m.activeCount() < 5) m.play(blip, {0.7f});
      if (m.activeCount() < 5) m.play(blip, {0.5f});
      m.mix(out.data(), n);
      left -= n;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_MixFiveVoicesOneSecond)->Arg(1024)->Arg(256)->ArgName("block")->Unit(benchmark::kMicrosecond);

// The whole module on the null device: 60 frames of five AudioSource components, one second.
void BM_AudioSourcesOneSecond(benchmark::State& state) {
  Engine e;
  auto* audio = e.addModule(std::make_unique<Audio>(e, Audio::Output::Null));
  const ClipRef music = tone(8.f, 2, 220), ambience = tone(3.f, 1, 90), blip = tone(0.15f, 1, 880);
  std::vector<AudioSource*> src;
  for (int i = 0; i < 5; ++i) {
    auto* s = e.createObject("speaker")->addComponent<AudioSource>();
    s->setPlayOnCreate(false);
    src.push_back(s);
  }
  src[0]->setClip(music);
  src[1]->setClip(music);
  src[2]->setClip(ambience);
  for (int i = 0; i < 3; ++i) {
    src[size_t(i)]->setLoop(true);
    src[size_t(i)]->play();
  }
  src[1]->setVolume(0.3f);
  e.frame();
  long long f = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i, ++f) {
      if (f % 10 == 0) src[3]->playOneShot(blip);
      if (f % 7 == 0) src[4]->playOneShot(blip, 0.5f);
      e.frame();
    }
  }
  benchmark::DoNotOptimize(audio->nullDevice()->lastPeak());
  state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_AudioSourcesOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
