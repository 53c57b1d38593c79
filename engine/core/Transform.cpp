/*
 * Works out world poses on demand by walking up the parent chain. Nothing is cached, so a local
 * change shows at once in the whole subtree, and each world query costs the depth of the chain.
 * The world setters convert into the parent's space and store only local values. The tree is
 * recorded twice, as a parent pointer and as an entry in a sibling list, and Detach and SetParent
 * keep the two in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Vec3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

Quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

Vec3 Transform::lossyScale() const {
    return parentTransform ? Vec3::Scale(parentTransform->lossyScale(), localScl) : localScl;
}

void Transform::SetPosition(Vec3 world) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    // World rotation is parent * local, so the parent's inverse has to go on the left.
    localRot = parentTransform ? parentTransform->rotation().Inverse() * world : world;
}

Mat4 Transform::localToWorld() const {
    const Mat4 local = Mat4::TRS(localPos, localRot, localScl);
    return parentTransform ? parentTransform->localToWorld() * local : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The ancestors are undone first, from the root down, then this transform's translation,
    // rotation and scale, the reverse of TRS. For a root at x = 10, unrotated, with scale 2, world
    // x = 14 gives 2.
    const Vec3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    const Vec3 unrotated = localRot.Inverse() * (inParent - localPos);
    return {SafeDivide(unrotated.x, localScl.x), SafeDivide(unrotated.y, localScl.y),
            SafeDivide(unrotated.z, localScl.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 upVector) {
    SetRotation(Quat::LookRotation(worldTarget - position(), upVector));
}

std::vector<Transform*>& Transform::Siblings() const {
    return parentTransform ? parentTransform->children : owner->scene().roots;
}

void Transform::Detach() {
    auto& list = Siblings();
    // The list must be looked up before parentTransform is cleared, since Siblings() depends on
    // it. The transform is then in no list until the caller adds it to one.
    list.erase(std::find(list.begin(), list.end(), this));
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    const bool cycle = newParent && newParent->IsChildOf(*this);
    assert(!cycle && "SetParent: a transform cannot be parented under itself");
    // The assert is compiled out under NDEBUG, so the refusal is repeated here; a loop in the
    // chain would make the upward walks endless.
    if (cycle) return;

    // These four depend on the old chain, so they are read before any link changes.
    const bool wasActive = owner->activeInHierarchy();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    Detach();
    parentTransform = newParent;
    Siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 3 is stored as 2; a parent axis of zero scale
        // stores 0.
        localScl = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                    SafeDivide(worldScale.z, parentScale.z)};
    }
    owner->scene().OnHierarchyActiveChanged(*owner, wasActive);
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const Transform* at = this;
        size_t begin = 0;
        // With "a/", begin reaches the size and an empty last part is still looked up; after the
        // last part begin is past the size and the loop ends.
        while (at && begin <= nameOrPath.size()) {
            size_t end = nameOrPath.find('/', begin);
            if (end == std::string_view::npos) end = nameOrPath.size();
            const std::string_view part = nameOrPath.substr(begin, end - begin);
            const Transform* next = nullptr;
            for (Transform* c : at->children)
                if (c->owner->name() == part) {
                    next = c;
                    break;
                }
            at = next;
            begin = end + 1;
        }
        return const_cast<Transform*>(at);
    }
    // Seeded with the children, so this transform itself is not a candidate.
    std::deque<const Transform*> queue(children.begin(), children.end());
    while (!queue.empty()) {
        const Transform* t = queue.front();
        queue.pop_front();
        if (t->owner->name() == nameOrPath) return const_cast<Transform*>(t);
        queue.insert(queue.end(), t->children.begin(), t->children.end());
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = Siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    // Removal comes first, so the index counts places among the other siblings: in [A, B, C],
    // moving A to 1 gives [B, A, C].
    list.erase(list.begin() + GetSiblingIndex());
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
