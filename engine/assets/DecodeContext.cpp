/*
 * Tracks the JSON pointer of the value being decoded: a move hands back a guard that restores the
 * previous pointer, and a failure quotes the current one.
 */
#include "engine/assets/DecodeContext.h"

#include <utility>
#include "engine/assets/AssetError.h"

namespace engine {

DecodeContext::Step DecodeContext::Enter(std::string_view key) {
    std::string next = at + '/';
    for (char c : key) {
        // JSON Pointer escaping: key "a/b" becomes "/a~1b" and stays one level.
        if (c == '~') next += "~0";
        else if (c == '/') next += "~1";
        else next += c;
    }
    return At(std::move(next));
}

DecodeContext::Step DecodeContext::Enter(size_t index) { return At(at + '/' + std::to_string(index)); }

DecodeContext::Step DecodeContext::At(std::string pointer) { return Step(*this, std::exchange(at, std::move(pointer))); }

void DecodeContext::Fail(std::string_view what) const {
    if (at.empty()) throw AssetError(fmt::format("{}: {}", file, what));
    throw AssetError(fmt::format("{}: {}: {}", file, at, what));
}

}  // namespace engine
