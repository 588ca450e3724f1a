#include "app/build_id.h"

namespace app {
const char* buildId() { return RS_BUILD_ID; }
}  // namespace app
