#pragma once
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;

/// Anything attached to a GameObject. Owned by its object; destroyed with it.
class Component : public Object {
public:
    ~Component() override = default;
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;

private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

}  // namespace engine
