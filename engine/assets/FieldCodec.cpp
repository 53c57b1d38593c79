/*
 * Turns JSON values into engine values, rejecting a wrong type or range through
 * DecodeContext::Fail. Fail throws, so the code after a check relies on it having passed. The
 * vector and array colour forms go through DecodeNumbers, which steps the context into each
 * element so that a bad number is reported at its own index. Object paths yield an index rather
 * than an object, because instances are made later from the decoded template.
 */
#include "engine/assets/FieldCodec.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {

bool DecodeBool(const nlohmann::json& value, DecodeContext& ctx) {
    if (!value.is_boolean()) ctx.Fail("expected true or false");
    return value.get<bool>();
}

int DecodeInt(const nlohmann::json& value, DecodeContext& ctx) {
    // A number written as 3.0 is parsed as floating point and is rejected here.
    if (!value.is_number_integer()) ctx.Fail("expected an integer");
    // Non-negative literals are stored as unsigned. Comparing them as uint64_t keeps
    // 18446744073709551615 from turning into -1 and passing the range check.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) ctx.Fail("integer out of range");
        return static_cast<int>(value.get<uint64_t>());
    }
    int64_t v = value.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) ctx.Fail("integer out of range");
    return static_cast<int>(v);
}

float DecodeFloat(const nlohmann::json& value, DecodeContext& ctx) {
    if (!value.is_number()) ctx.Fail("expected a number");
    // The negated comparison below also rejects NaN, for which <= is false.
    double v = value.get<double>();
    // Converting a double beyond the float range is undefined, not infinity.
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) ctx.Fail("number out of range");
    return static_cast<float>(v);
}

std::string DecodeString(const nlohmann::json& value, DecodeContext& ctx) {
    if (!value.is_string()) ctx.Fail("expected a string");
    return value.get<std::string>();
}

namespace {

// Reads an array of exactly `count` numbers, or fails with `expected`.
template <size_t N> std::array<float, N> DecodeNumbers(const nlohmann::json& value, DecodeContext& ctx,
                                                       std::string_view expected) {
    if (!value.is_array() || value.size() != N) ctx.Fail(expected);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        // The guard needs a name to live through the call below; a temporary would restore the
        // pointer at once.
        auto step = ctx.Enter(i);
        out[i] = DecodeFloat(value[i], ctx);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Vec2 DecodeVec2(const nlohmann::json& value, DecodeContext& ctx) {
    auto v = DecodeNumbers<2>(value, ctx, "expected an array of 2 numbers");
    return {v[0], v[1]};
}

Vec3 DecodeVec3(const nlohmann::json& value, DecodeContext& ctx) {
    auto v = DecodeNumbers<3>(value, ctx, "expected an array of 3 numbers");
    return {v[0], v[1], v[2]};
}

Rgba DecodeRgba(const nlohmann::json& value, DecodeContext& ctx) {
    constexpr std::string_view kExpected = "expected a colour: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"";
    // Array channels are taken as written, without clamping to 0..1. An array of another length
    // falls through to the string check and fails there.
    if (value.is_array() && value.size() == 3) {
        auto v = DecodeNumbers<3>(value, ctx, kExpected);
        return {v[0], v[1], v[2], 1};
    }
    if (value.is_array() && value.size() == 4) {
        auto v = DecodeNumbers<4>(value, ctx, kExpected);
        return {v[0], v[1], v[2], v[3]};
    }
    if (!value.is_string()) ctx.Fail(kExpected);
    const auto& text = value.get_ref<const std::string&>();
    // Seven or nine characters leave whole digit pairs after the '#', so text[i + 1] in the loop
    // stays in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') ctx.Fail(kExpected);
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1; i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) ctx.Fail(kExpected);
        // For "#ff8000", i is 1, 3 and 5, so i / 2 fills channels 0, 1 and 2 with 1, 128/255 and
        // 0. Alpha keeps its initial 1.
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

int64_t DecodeEnum(const nlohmann::json& value, DecodeContext& ctx, const EnumNames& names) {
    if (value.is_string()) {
        // The match is exact, case included, and the first entry wins if a name is listed twice. A
        // value that is no string ends in the same failure as an unknown name.
        for (const auto& [name, number] : names.values)
            if (name == value.get_ref<const std::string&>()) return number;
    }
    std::string expected = "expected one of";
    for (size_t i = 0; i < names.values.size(); ++i) expected += (i ? ", " : " ") + names.values[i].first;
    ctx.Fail(expected);
}

std::optional<size_t> DecodeObjectPath(const nlohmann::json& value, DecodeContext& ctx) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) ctx.Fail("expected an object path");
    const auto& path = value.get_ref<const std::string&>();
    std::optional<size_t> index = ctx.objects().Find(path);
    if (!index) ctx.Fail(fmt::format("no object at \"{}\"", path));
    return index;
}

}  // namespace engine
