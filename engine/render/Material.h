#pragma once
// A material: the named float and colour inputs of a shader. Loaded materials are shared and immutable;
// a renderer that changes one object's look (a tween on "_RimSize", say) works on that object's own copy.
//
//   content/Materials/Ball.mat.json:
//   { "shader": "Toon", "colors": { "_Color": [1, 0.4, 0.2, 1] }, "floats": { "_RimSize": 0.2 } }
#include <map>
#include <string>
#include <string_view>
#include "engine/core/Math.h"

namespace engine {

class ResourceStore;

class Material {
public:
    static constexpr std::string_view kMainColor = "_Color";

    std::string name;
    std::string shader = "Standard";

    bool HasFloat(std::string_view property) const { return floats.find(property) != floats.end(); }
    /// 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats.insert_or_assign(std::string(property), value); }
    bool HasColor(std::string_view property) const { return colors.find(property) != colors.end(); }
    /// Opaque white for a property the material does not have.
    Rgba GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Rgba value) { colors.insert_or_assign(std::string(property), value); }
    Rgba color() const { return GetColor(kMainColor); }
    void SetColor(Rgba value) { SetColor(kMainColor, value); }

    const std::map<std::string, float, std::less<>>& floatProperties() const { return floats; }
    const std::map<std::string, Rgba, std::less<>>& colorProperties() const { return colors; }

    /// Materials load from "<path>.mat.json".
    static void RegisterKind(ResourceStore& store);

private:
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Rgba, std::less<>> colors;
};

}  // namespace engine
