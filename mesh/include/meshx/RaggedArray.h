#pragma once

#include "meshx/Error.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace meshx {

/// A list of lists kept in two flat arrays: list i is items[offsets[i] .. offsets[i + 1]).
/// One allocation for any number of lists, so a mesh of millions of faces costs two arrays.
template <class T>
class RaggedArray {
public:
    RaggedArray() = default;

    /// Builds from a list of lists, in order.
    RaggedArray(std::initializer_list<std::initializer_list<T>> lists) {
        for (const auto& list : lists) Add(std::span<const T>(list.begin(), list.size()));
    }

    /// Adopts ready arrays; `offsets` starts with 0, rises monotonically and ends with items.size().
    static RaggedArray FromParts(std::vector<std::int32_t> offsets, std::vector<T> items) {
        RaggedArray r;
        r.offsets = std::move(offsets);
        r.items = std::move(items);
        return r;
    }

    /// Number of lists.
    std::int32_t Count() const { return static_cast<std::int32_t>(offsets.size()) - 1; }
    /// Total number of items over all lists.
    std::int32_t ItemCount() const { return static_cast<std::int32_t>(items.size()); }
    /// Length of list i (unchecked).
    std::int32_t Length(std::int32_t i) const { return offsets[i + 1] - offsets[i]; }

    /// List i (unchecked); the view stays valid until the array is changed.
    std::span<const T> operator[](std::int32_t i) const {
        return {items.data() + offsets[i], static_cast<std::size_t>(offsets[i + 1] - offsets[i])};
    }
    std::span<T> operator[](std::int32_t i) {
        return {items.data() + offsets[i], static_cast<std::size_t>(offsets[i + 1] - offsets[i])};
    }

    /// List i; an index out of range throws `IndexOutOfRange` naming `operation`.
    std::span<const T> At(std::int32_t i, const char* operation = "RaggedArray::At") const {
        if (i < 0 || i >= Count())
            throw IndexOutOfRange(std::string(operation) + ": index " + std::to_string(i) +
                                  " out of range [0, " + std::to_string(Count()) + ")");
        return (*this)[i];
    }

    /// Appends one list.
    void Add(std::span<const T> list) {
        items.insert(items.end(), list.begin(), list.end());
        offsets.push_back(static_cast<std::int32_t>(items.size()));
    }
    void Add(std::initializer_list<T> list) { Add(std::span<const T>(list.begin(), list.size())); }

    /// Reserves room for `lists` more lists holding `itemCount` more items.
    void Reserve(std::int32_t lists, std::int32_t itemCount) {
        offsets.reserve(offsets.size() + static_cast<std::size_t>(lists));
        items.reserve(items.size() + static_cast<std::size_t>(itemCount));
    }

    /// The flat arrays, for fast loops.
    const std::vector<std::int32_t>& Offsets() const { return offsets; }
    const std::vector<T>& Items() const { return items; }
    std::vector<T>& Items() { return items; }

    /// Hands both arrays over, for their storage to be reused, and is left with no lists.
    std::pair<std::vector<std::int32_t>, std::vector<T>> TakeParts() {
        std::pair<std::vector<std::int32_t>, std::vector<T>> parts{std::move(offsets), std::move(items)};
        offsets.assign(1, 0);
        items.clear();
        return parts;
    }

    bool operator==(const RaggedArray&) const = default;

private:
    std::vector<std::int32_t> offsets{0};  ///< Count() + 1 entries, first 0, last items.size()
    std::vector<T> items;                  ///< all lists back to back
};

}  // namespace meshx
