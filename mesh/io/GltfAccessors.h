#pragma once
// Typed reads of glTF accessors.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>
#include "mesh/io/FileError.h"
#include "mesh/io/TinyGltfSettings.h"
#include <tiny_gltf.h>
#include "meshx/Vec.h"

namespace meshx {

/// The texture-coordinate attributes, channels 0 to 3.
inline constexpr int kGltfUvChannels = 4;
inline const char* const kGltfUvNames[kGltfUvChannels] = {"TEXCOORD_0", "TEXCOORD_1", "TEXCOORD_2", "TEXCOORD_3"};

/// Reads accessors with their bounds checked against the buffers before anything is allocated, so that
/// a bad file is an error and never a read out of bounds or a huge allocation.
class AccessorReader {
public:
    AccessorReader(const tinygltf::Model& m, const std::string& file) : model(m), path(file) {}

    /// Float vectors of `type` (normalised integers allowed, as texture coordinates may be stored).
    template <class V> std::vector<V> Floats(int index, int type, const char* what) const {
        const tinygltf::Accessor& a = Accessor(index, what);
        if (a.type != type) Fail(index, std::string(what) + " has the wrong type");
        const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
        // Has to come before the allocation: a count that passes fits in the buffer, so it cannot
        // ask for more elements than the buffer has bytes.
        const Layout layout = Check(index, what);
        std::vector<V> out(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            float c[4] = {0, 0, 0, 0};
            for (int k = 0; k < n; ++k) c[k] = Component(index, a, layout.At(i), k, what);
            out[i] = ToVec<V>(c);
        }
        return out;
    }

    // Widens 8, 16 and 32-bit unsigned indices to int32. The values are not compared with a vertex
    // count here; that is left to the caller.
    std::vector<int32_t> Indices(int index) const {
        const tinygltf::Accessor& a = Accessor(index, "indices");
        if (a.type != TINYGLTF_TYPE_SCALAR) Fail(index, "indices are not scalars");
        const Layout layout = Check(index, "indices");
        std::vector<int32_t> out(a.count);
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = layout.At(i);
            uint32_t v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
                default: Fail(index, "indices have a bad component type");
            }
            // A value above 2147483647 would turn negative in the cast and slip past a caller that
            // tests only the upper bound.
            if (v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) Fail(index, "index out of range");
            out[i] = static_cast<int32_t>(v);
        }
        return out;
    }

    size_t Count(int index, const char* what) const { return Accessor(index, what).count; }
    int Type(int index, const char* what) const { return Accessor(index, what).type; }

    [[noreturn]] void Fail(const std::string& what) const { throw FileError(path, 0, what); }
    [[noreturn]] void Fail(int accessor, const std::string& what) const {
        Fail("accessor " + std::to_string(accessor) + ": " + what);
    }

private:
    // Where the elements of a checked accessor lie. The pointer leads into the model's own buffer
    // and is valid only while that buffer is unchanged.
    struct Layout {
        const unsigned char* base = nullptr;
        size_t stride = 0;
        const unsigned char* At(size_t i) const { return base + i * stride; }
    };

    template <class V> static V ToVec(const float* c) {
        if constexpr (std::is_same_v<V, Vec2>) return {c[0], c[1]};
        else if constexpr (std::is_same_v<V, Vec3>) return {c[0], c[1], c[2]};
        else return {c[0], c[1], c[2], c[3]};
    }

    const tinygltf::Accessor& Accessor(int index, const char* what) const {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
            Fail(std::string(what) + " accessor " + std::to_string(index) + " does not exist");
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) Fail(index, std::string(what) + " is sparse, which is not supported");
        return a;
    }

    // Reads component c of the element at p. Normalised integers are scaled to 0..1, so a byte of
    // 51 gives 0.2 and 255 gives 1; integers without the normalised flag are refused.
    float Component(int index, const tinygltf::Accessor& a, const unsigned char* p, int c, const char* what) const {
        float f = 0;
        switch (a.componentType) {
            // Copied with memcpy because the address need not be aligned for a float.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p + 4 * c, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                if (!a.normalized) Fail(index, std::string(what) + " has an unsupported component type");
                f = static_cast<float>(p[c]) / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                if (!a.normalized) Fail(index, std::string(what) + " has an unsupported component type");
                uint16_t s;
                std::memcpy(&s, p + 2 * c, 2);
                f = static_cast<float>(s) / 65535.0f;
                break;
            }
            default: Fail(index, std::string(what) + " has an unsupported component type");
        }
        if (!std::isfinite(f)) Fail(index, std::string(what) + " coordinate is not finite");
        return f;
    }

    // Proves that all elements lie inside both the buffer view and its buffer. The index must
    // already have passed Accessor, as it is used here without a test.
    Layout Check(int index, const char* what) const {
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        // An empty accessor needs no buffer view; the null base is never read, since the callers'
        // loops run zero times.
        if (a.count == 0) return {};
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size())
            Fail(index, std::string(what) + " has no buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
            Fail(index, std::string(what) + " buffer view has no buffer");
        const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        const int stride = a.ByteStride(view);
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                         tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (stride <= 0 || size <= 0) Fail(index, std::string(what) + " has a bad layout");
        // A huge count must fail the bounds test, not wrap around.
        const size_t span = (a.count - 1) > (std::numeric_limits<size_t>::max() - static_cast<size_t>(size)) /
                                                static_cast<size_t>(stride)
                                ? std::numeric_limits<size_t>::max()
                                : (a.count - 1) * static_cast<size_t>(stride) + static_cast<size_t>(size);
        // The order of the tests matters: each subtraction is reached only after the test before
        // it has ruled out wrapping below zero.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
            a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset)
            Fail(index, std::string(what) + " runs past the end of its buffer");
        return {data.data() + view.byteOffset + a.byteOffset, static_cast<size_t>(stride)};
    }

    // Both are references, so the model and the path string must outlive the reader.
    const tinygltf::Model& model;
    const std::string& path;
};

}  // namespace meshx
