/*
 * Teaches the resource store to load ".txt" files by copying their contents unchanged into an
 * immutable, shared TextAsset.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/ResourceStore.h"

namespace engine {

void TextAsset::RegisterKind(ResourceStore& store) {
    store.RegisterKind<TextAsset>(".txt", [](const ResourceFile& file) {
        return std::make_shared<const TextAsset>(TextAsset{file.contents});
    });
}

}  // namespace engine
