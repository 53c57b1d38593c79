// Every model of the Debian test-model collection in a format we or the import library read either
// subdivides one step into a file that reads back with the counts the run reported, or is refused with
// one "FILE: reason" line and exit code 2; the import library gets 2 GB and a minute for each. The
// files made to be broken must be among the refused.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "apps/meshx/MeshTool.h"
#include "mesh/io/ImportedFile.h"
#include "mesh/io/MeshFile.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kModels = "/usr/share/assimp/models";

// Folders of files that are broken on purpose.
const char* const kBroken[] = {"invalid/", "glTF2/IndexOutOfRange/", "glTF2/MissingBin/", "glTF2/RecursiveNodes/",
                               "glTF2/BoxWithInfinites-glTF-Binary/"};



TEST(TestModels, SubdivideOrAreRefusedByName) {
    if (!std::filesystem::is_directory(kModels))
        GTEST_SKIP() << kModels << " is missing: the assimp-testmodels package is not installed here";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kModels))
        if (entry.is_regular_file() && (meshx::MeshFormatOf(entry.path().string()) != meshx::MeshFormat::other ||
                                        meshx::IsImportedFormat(entry.path().string())))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    // The output's material library goes beside it, so it gets a folder of its own.
    const testing_support::TempDir scratch;
    const std::filesystem::path out = scratch / "out.obj";
    int subdivided = 0, refused = 0;
    std::map<std::string, std::pair<int, int>> byFormat;  // extension: subdivided, refused
    for (const std::filesystem::path& file : files) {
        const std::string name = file.string();
        SCOPED_TRACE(name);
        std::ostringstream stdOut, stdErr;
        const int code = meshtool::RunMeshTool({"subdivide", name, "-n", "1", "-o", out.string(), "--stats",
                                                "--import-memory", "2048", "--import-seconds", "60"},
                                               stdOut, stdErr, {});
        std::string extension = file.extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ++(code == 0 ? byFormat[extension].first : byFormat[extension].second);
        const std::string relative = std::filesystem::relative(file, kModels).string();
        const bool broken = std::any_of(std::begin(kBroken), std::end(kBroken),
                                        [&](const char* folder) { return relative.starts_with(folder); });
        if (code == 0) {
            ++subdivided;
            EXPECT_FALSE(broken) << "a broken file was accepted";
            const std::string stats = stdOut.str();
            const size_t at = stats.find("faces out: ");
            ASSERT_NE(at, std::string::npos) << stats;
            const int64_t reported = std::stoll(stats.substr(at + 11));
            const meshx::NamedMesh back = meshx::ReadMeshFile(out.string(), false);
            EXPECT_EQ(back.mesh.faceCount(), reported);
            EXPECT_GT(back.mesh.positions.size(), 0u);
        } else {
            ++refused;
            EXPECT_EQ(code, 2) << stdErr.str();
            const std::string message = stdErr.str();
            EXPECT_EQ(message.substr(0, name.size() + 1), name + ":") << message;
            EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        }
    }
    std::cout << "test models: " << subdivided << " subdivided, " << refused << " refused\n";
    for (const auto& [extension, counts] : byFormat)
        std::cout << "  " << extension << ": " << counts.first << " subdivided, " << counts.second << " refused\n";
}

}  // namespace
