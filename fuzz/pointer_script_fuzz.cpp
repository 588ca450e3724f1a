// Pointer scripts: any text is either refused in one line or gives changes inside the picture, in frame order,
// that survive a write and a read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::PointerScript s;
  s.setPicture(540, 960);
  std::string error;
  if (!s.parse(text, error)) {
    if (error.empty() || error.find('\n') != std::string::npos || !s.changes().empty()) std::abort();
    return 0;
  }
  long long last = 1;
  for (const auto& c : s.changes()) {
    const eng::Vec2 p = c.sample.position;
    if (c.frame < last || !(p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960)) std::abort();
    last = c.frame;
  }
  // What a recording of these changes writes reads back as the same run.
  eng::PointerScript rec;
  rec.setHeader(7, "fuzz");
  for (const auto& c : s.changes()) rec.record(c.frame, c.sample);
  eng::PointerScript back;
  if (!back.parse(rec.serialize(), error) || back.changes().size() != rec.changes().size()) std::abort();
  for (size_t i = 0; i < rec.changes().size(); ++i)
    if (back.changes()[i].frame != rec.changes()[i].frame || !(back.changes()[i].sample == rec.changes()[i].sample))
      std::abort();
  return 0;
}
