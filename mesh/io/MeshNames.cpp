#include "mesh/io/MeshNames.h"
#include <filesystem>
#include <sstream>
#include "mesh/io/FileBytes.h"

namespace meshx {

std::string PlaceImageBeside(const MaterialLook& look, const std::string& path, std::size_t index) {
    namespace fs = std::filesystem;
    if (look.imageFile.empty() && look.imageBytes.empty()) return {};
    const std::string name = look.imageFile.empty()
                                 ? fs::path(path).stem().string() + "-" + std::to_string(index) +
                                       (look.imageMimeType == "image/jpeg" ? ".jpg" : ".png")
                                 : fs::path(look.imageFile).filename().string();
    const fs::path target = fs::path(path).parent_path() / name;
    std::error_code ec;
    if (!look.imageFile.empty() && fs::equivalent(look.imageFile, target, ec)) return name;
    const std::string bytes = look.imageFile.empty() ? look.imageBytes : ReadFileBytes(look.imageFile);
    std::ostringstream unused;
    WriteFileThrough(target.string(), unused, [&](std::ostream& out) { out << bytes; });
    return name;
}

void CountNotCarried(std::vector<std::string>& notCarried, std::size_t count, const char* one, const char* many) {
    if (count > 0) notCarried.push_back(std::to_string(count) + " " + (count == 1 ? one : many));
}

MeshNames CollapsedNames(const MeshNames& names, const RepeatedCorners& collapse) {
    // Per submesh that changed, how many of its faces remain before each face: faces keep their order,
    // so a run starts where the faces that remain before it end.
    std::vector<std::vector<std::int32_t>> remainBefore(collapse.faceIndex.size());
    for (std::size_t s = 0; s < collapse.faceIndex.size(); ++s) {
        const std::vector<std::int32_t>& index = collapse.faceIndex[s];
        if (index.empty()) continue;
        remainBefore[s].resize(index.size() + 1);
        for (std::size_t f = 0; f < index.size(); ++f) remainBefore[s][f + 1] = remainBefore[s][f] + (index[f] >= 0);
    }
    MeshNames out = names;
    for (FaceGroup& g : out.groups) {
        if (g.submesh < 0 || static_cast<std::size_t>(g.submesh) >= remainBefore.size()) continue;
        const std::vector<std::int32_t>& before = remainBefore[static_cast<std::size_t>(g.submesh)];
        if (before.empty() || g.firstFace < 0 || g.faceCount < 0 ||
            static_cast<std::size_t>(g.firstFace) + static_cast<std::size_t>(g.faceCount) >= before.size())
            continue;
        const std::int32_t first = before[static_cast<std::size_t>(g.firstFace)];
        g.faceCount = before[static_cast<std::size_t>(g.firstFace + g.faceCount)] - first;
        g.firstFace = first;
    }
    return out;
}

MeshNames SubdividedNames(const MeshNames& names, const MeshX& mesh, std::int32_t steps) {
    MeshNames out = names;
    for (FaceGroup& g : out.groups) {
        if (g.submesh < 0 || static_cast<std::size_t>(g.submesh) >= mesh.submeshes.size()) continue;
        const RaggedArray<std::int32_t>& faces = mesh.submeshes[static_cast<std::size_t>(g.submesh)].faces;
        const std::vector<std::int32_t>& offsets = faces.Offsets();
        if (g.firstFace < 0 || g.faceCount < 0 || g.firstFace + g.faceCount > faces.Count()) continue;
        // The first step turns faces into as many quads as they have corners; later steps make four of each.
        std::int64_t first = offsets[g.firstFace];
        std::int64_t count = offsets[g.firstFace + g.faceCount] - first;
        for (std::int32_t s = 1; s < steps; ++s) {
            first *= 4;
            count *= 4;
        }
        if (steps > 0) {
            g.firstFace = static_cast<std::int32_t>(first);
            g.faceCount = static_cast<std::int32_t>(count);
        }
    }
    return out;
}

}  // namespace meshx
