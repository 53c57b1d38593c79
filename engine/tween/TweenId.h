#pragma once
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// A name that tweens can be found by later: a string or an int. The two never match each other.
class TweenId {
public:
    TweenId() = default;
    TweenId(int number) : value(number) {}
    TweenId(std::string text) : value(std::move(text)) {}
    TweenId(const char* text) : value(std::string(text)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, int, std::string> value;
};

}  // namespace engine
