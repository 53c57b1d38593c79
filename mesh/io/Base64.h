#pragma once
// Base64 text (as data URIs hold it) to bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace meshx {

/// Decodes `text` in place: the bytes take the front of the same memory, which the decoding never
/// overtakes, so a large data URI needs no second copy. Whitespace is skipped and '=' padding ends
/// it. Returns the number of bytes, or nothing when a character is not base64.
std::optional<std::size_t> DecodeBase64InPlace(char* text, std::size_t size);
/// The bytes of `text`, or nothing when it is not base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace meshx
