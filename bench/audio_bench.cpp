// Cost of mixing one second of sound with five sources playing: two stereo music loops (one taking over from
// the other), a looping ambience and two effects re-triggered often, as in play. Then what streaming music from
// its file costs per mixed second, what a change between two streamed themes leaves as silence, and the sample
// memory the game's own sound set holds with each output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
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

// One piece of stereo music played for a second in the SDL callback's blocks of 1024 frames: decoded in memory
// (0), or streamed from its file (1), the streamer pumped on the same thread so the figure is the whole cost
// (file reads and conversion included) per mixed second.
void BM_MusicOneSecond(benchmark::State& state) {
  const bool streamed = state.range(0) != 0;
  const auto path = std::filesystem::temp_directory_path() / "rs-bench-music.wav";
  {
    const auto bytes = encodeWav(*tone(8.f, 2, 220));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  WavLayout layout;
  if (!readWavLayout(path.string(), layout)) {
    state.SkipWithError("cannot write the music file");
    return;
  }
  const ClipRef clip = streamed ? ClipRef(streamedWavClip(path.string(), layout)) : loadWavFile(path.string());
  Mixer m(kRate);
  Streamer streamer(Streamer::Mode::InFeed);
  if (streamed) m.setStreamer(&streamer);
  m.play(clip, {0.8f, true});
  std::vector<float> out(1024 * Mixer::kChannels);
  for (auto _ : state) {
    for (std::size_t left = kRate; left > 0;) {
      const std::size_t n = std::min<std::size_t>(left, 1024);
      m.mix(out.data(), n);
      left -= n;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["gap_frames"] = double(m.streamGapFrames());
  state.counters["clip_kb"] = double(clip->residentBytes()) / 1024.0;
  state.counters["ring_kb"] = double(streamer.ringBytes()) / 1024.0;
  state.SetItemsProcessed(state.iterations() * kRate);
  std::filesystem::remove(path);
}
BENCHMARK(BM_MusicOneSecond)->Arg(0)->Arg(1)->ArgName("streamed")->Unit(benchmark::kMicrosecond);

// The game's change between its two main themes at one place, on the sound card's streamer (a thread of its own
// reading the files). The callback's first block comes right after the change, the worst case for a stream that
// has to be read first, the next nine a millisecond apart. takeOver 0 stops the playing theme and starts the
// other (the way before), 1 hands over: the playing theme sounds until the other's stream has the place.
// The time is the change alone, on the game thread; gap_frames counts frames mixed as silence per change.
void BM_ThemeChange(benchmark::State& state) {
  const bool takeOver = state.range(0) != 0;
  ClipRef themes[2];
  std::filesystem::path paths[2];
  for (int t = 0; t < 2; ++t) {
    paths[t] = std::filesystem::temp_directory_path() / ("rs-bench-theme" + std::to_string(t) + ".wav");
    const auto bytes = encodeWav(*tone(8.f, 2, t ? 330.f : 220.f));
    std::ofstream(paths[t], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    WavLayout layout;
    std::vector<std::int16_t> head;
    if (!readWavLayout(paths[t].string(), layout) ||
        !readWavSamples(paths[t].string(), layout, head, Audio::kHeadFrames)) {
      state.SkipWithError("cannot write the music files");
      return;
    }
    const auto clip = streamedWavClip(paths[t].string(), layout);
    clip->fillHead(std::move(head));
    themes[t] = clip;
  }
  Mixer m(kRate);
  Streamer streamer(Streamer::Mode::Thread);
  m.setStreamer(&streamer);
  std::vector<float> out(1024 * Mixer::kChannels);
  VoiceId playing = m.play(themes[0], {.volume = 0.8f, .loop = true, .position = kRate});
  int theme = 0;
  std::int64_t changes = 0;
  for (auto _ : state) {
    streamer.sync();  // the playing theme's ring is full, as it is after a while of play
    theme = 1 - theme;
    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t at = m.position(playing);
    if (takeOver) {
      playing = m.play(themes[theme], {.volume = 0.8f, .loop = true, .position = at, .delay = 0, .takeOver = playing});
    } else {
      m.stop(playing);
      playing = m.play(themes[theme], {.volume = 0.8f, .loop = true, .position = at});
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    for (int b = 0; b < 10; ++b) {
      if (b > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      m.mix(out.data(), 1024);
    }
    benchmark::DoNotOptimize(out.data());
    ++changes;
  }
  state.counters["gap_frames"] = changes ? double(m.streamGapFrames()) / double(changes) : 0.0;
  m.stopAll();
  streamer.sync();
  for (const auto& p : paths) std::filesystem::remove(p);
}
BENCHMARK(BM_ThemeChange)->Arg(0)->Arg(1)->ArgName("takeOver")->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The sample memory of the game's 46 generated clips (the build's res/sound) while the main theme plays:
// 0 everything decoded (what the sound card's output held before streaming), 1 the sound card's output now
// (long clips streamed, a ring for the playing theme), 2 the silent output of headless runs.
void BM_GameSoundResident(benchmark::State& state) {
  const int mode = int(state.range(0));
  Engine e;
  const auto dir = std::filesystem::path(e.resources().root()) / "sound";
  std::vector<std::string> names;
  if (std::filesystem::is_directory(dir))
    for (const auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().extension() == ".wav") names.push_back(f.path().stem().string());
  if (names.empty()) {
    state.SkipWithError("no generated sound (build the sounds target)");
    return;
  }
  std::sort(names.begin(), names.end());
  std::size_t bytes = 0;
  for (auto _ : state) {
    Audio audio(e, mode == 2 ? Audio::Output::Silent : Audio::Output::Null);
    if (mode == 1) audio.setStreaming(Audio::kStreamSeconds);
    ClipRef music;
    for (const std::string& n : names) {
      ClipRef c = audio.loadClip("sound/" + n);
      if (n == "bgm001_main01") music = c;
    }
    if (music) audio.mixer().play(music, {1.f, true});
    audio.nullDevice()->advance(0.1);
    bytes = audio.residentBytes();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["clips"] = double(names.size());
  state.counters["resident_mb"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GameSoundResident)->Arg(0)->Arg(1)->Arg(2)->ArgName("output")->Unit(benchmark::kMillisecond);

}  // namespace
