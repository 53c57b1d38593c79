#include "mesh/io/Base64.h"
#include <cstdint>

namespace meshx {
namespace {

/// The 6-bit value of a base64 character; -1 for padding, -2 for whitespace, -3 for anything else.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    if (c == '=') return -1;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return -2;
    return -3;
}

}  // namespace

std::optional<std::size_t> DecodeBase64InPlace(char* text, std::size_t size) {
    std::uint32_t bits = 0;
    int pending = 0;  // bits held
    std::size_t out = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int v = ValueOf(text[i]);
        if (v == -2) continue;
        if (v == -1) break;
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            // Three bytes come from four characters, so `out` stays behind `i`.
            text[out++] = static_cast<char>((bits >> pending) & 0xff);
        }
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string bytes(text);
    const std::optional<std::size_t> n = DecodeBase64InPlace(bytes.data(), bytes.size());
    if (!n) return std::nullopt;
    bytes.resize(*n);
    return bytes;
}

}  // namespace meshx
