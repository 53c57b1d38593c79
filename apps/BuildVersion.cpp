#include "apps/BuildVersion.h"
#include "BuildVersionLine.h"

namespace apps {

std::string_view BuildVersionLine() { return BUILD_VERSION_LINE; }

}  // namespace apps
