#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Decimal digits of `value`, with `groupSeparator` between groups of three when it is not empty:
/// IntegerText(-1234567, ",") is "-1,234,567".
std::string IntegerText(int value, std::string_view groupSeparator = {});

}  // namespace engine
