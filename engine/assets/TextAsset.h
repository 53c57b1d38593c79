#pragma once
#include <string>

namespace engine {

class ResourceStore;

/// A plain text resource (".txt"), its bytes as they are in the file.
struct TextAsset {
    std::string text;

    /// Makes TextAsset loadable from ".txt" files.
    static void RegisterKind(ResourceStore& store);
};

}  // namespace engine
