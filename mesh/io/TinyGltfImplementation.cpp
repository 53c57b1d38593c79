// The glTF loader's implementation, compiled here with the same settings as every file that includes its
// header: the packaged shared library was built with other settings, and objects of its loader class
// came out with another layout than the header gives (strings written by the library were freed here
// at the wrong address). Images are never decoded: only meshes are read.
#include "mesh/io/TinyGltfSettings.h"
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
