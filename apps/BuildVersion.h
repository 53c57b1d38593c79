#pragma once
#include <string_view>

namespace apps {

/// The repository's version and, when built from a git checkout, the commit: "0.3.0 (commit 2691963...)".
std::string_view BuildVersionLine();

}  // namespace apps
