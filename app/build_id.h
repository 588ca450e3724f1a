#pragma once
// Which build this program is: a short hash of the compiler, its flags and the source commit, fixed when the build
// is configured. Box2D replays bit for bit only on the same binary, so recordings carry it.
namespace app {
const char* buildId();
}
