#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with ordered children.
#include <string_view>
#include <vector>
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& object) : owner(&object) {}

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return localPos; }
    Quat localRotation() const { return localRot; }
    Vec3 localScale() const { return localScl; }
    void SetLocalPosition(Vec3 p) { localPos = p; }
    void SetLocalRotation(Quat r) { localRot = r; }
    void SetLocalScale(Vec3 s) { localScl = s; }
    Vec3 localEulerAngles() const { return localRot.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRot = Quat::Euler(degrees); }

    /// World space.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;  ///< product of the local scales up the chain (ignores skew)
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorld().MultiplyPoint(local); }
    /// Undoes the chain of parents one by one, so it needs no matrix inverse; a zero scale axis maps to 0.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

    Transform* parent() const { return parentTransform; }
    /// Re-parents (nullptr makes it a root); keeps the world pose when worldPositionStays, else keeps the
    /// local values. Moving under an inactive parent (or out of one) runs OnDisable/OnEnable as due.
    /// Parenting to itself or to one of its descendants is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const { return *children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& GetChildren() const { return children; }
    /// Descendant by name, nearest generation first (breadth-first, so a direct child wins);
    /// "a/b" walks a path of direct children. Inactive objects are found too. nullptr when there is none.
    Transform* Find(std::string_view nameOrPath) const;
    /// Index among the parent's children (among the scene's roots for a root).
    int GetSiblingIndex() const;
    /// Moves within the siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    /// True if ancestor is this transform or one of its parents.
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class Scene;
    std::vector<Transform*>& Siblings() const;
    void Detach();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    Vec3 localPos;
    Quat localRot;
    Vec3 localScl{1, 1, 1};
};

}  // namespace engine
