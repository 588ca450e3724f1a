// Pointer sources for whole-run benchmarks: one that passes a live source on and keeps what it gave, one that
// plays the kept samples back frame by frame (so the measured run does none of the live source's work).
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace bench {

class Replay final : public eng::PointerSource {
 public:
  std::vector<eng::PointerSample> samples;
  eng::PointerSample sample(long long frame) override {
    return frame >= 1 && size_t(frame) <= samples.size() ? samples[size_t(frame - 1)] : eng::PointerSample{};
  }
};

class Recorder final : public eng::PointerSource {
 public:
  eng::PointerSource* live = nullptr;
  std::vector<eng::PointerSample> samples;
  eng::PointerSample sample(long long frame) override {
    eng::PointerSample s = live->sample(frame);
    samples.push_back(s);
    return s;
  }
};

}  // namespace bench
