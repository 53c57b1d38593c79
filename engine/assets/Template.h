#pragma once
// An object template: a tree of objects with their components and configured fields, read from JSON:
//
//   { "name": "Player", "tag": "Player", "active": true,
//     "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "CharMovement", "moveSpeed": 7 } ],
//     "children": [ { "template": "Prefabs/Objects/Glass", "name": "Glass1",
//                     "transform": { "position": [7, -0.6, 3] } } ] }
//
// Rotation is Euler degrees. A "template" entry places another template there; its name, tag, active flag
// and the parts of the transform given override the nested root's, and its components and children are
// added to the nested root's. Object references in fields are paths of names from the root of the file
// they are written in. Nested templates are expanded at load, so an instance is one flat list of objects.
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include "engine/assets/DecodeContext.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class ComponentRegistry;
class ComponentType;
struct ResourceFile;
class ResourceStore;

class Template {
public:
    static constexpr size_t kNoParent = std::numeric_limits<size_t>::max();

    struct ComponentPlan {
        const ComponentType* type = nullptr;
        FieldWriter<Component> configure;  ///< stores the decoded fields into a new component
        size_t base = 0;                   ///< object index of the root its references are relative to
    };
    struct ObjectPlan {
        std::string name;
        std::string tag = "Untagged";
        bool active = true;
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
        size_t parent = kNoParent;  ///< index into objects(), always lower than this object's
        std::vector<ComponentPlan> components;
    };

    /// Creation order: every object before its children, siblings in order. The root is objects()[0].
    const std::vector<ObjectPlan>& objects() const { return nodes; }
    const std::string& path() const { return resourcePath; }
    /// The file, as messages name it.
    const std::string& fileName() const { return sourceFile; }

    /// Reads a template file; throws AssetError naming the file (or the nested file) and the JSON pointer.
    static std::shared_ptr<const Template> Parse(const ResourceFile& file, const ComponentRegistry& registry);
    /// Makes Template loadable from ".json" files, decoding components with `registry`.
    static void RegisterKind(ResourceStore& store, const ComponentRegistry& registry);

private:
    friend class TemplateParser;
    std::string resourcePath;
    std::string sourceFile;
    std::vector<ObjectPlan> nodes;
};

}  // namespace engine
