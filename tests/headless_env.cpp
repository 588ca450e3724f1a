// Every test program runs headless, whether it is started by ctest, by a script or by hand: no window and no sound
// card unless the caller asks for one. (ctest's environment property cannot carry these: test discovery splits its
// list, so only the first variable ever arrived.) Linked into each test program as a source, so it is never dropped.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
