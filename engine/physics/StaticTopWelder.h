#pragma once
// Internal to the physics module. A sphere rolling over a row of adjacent boxes touches the rim of the
// box ahead (rounded by Bullet's collision margin) while it still rests on the box below, and the
// contact's tilted normal kicks it upwards at every seam; the convex solver's contacts near a rim lean
// a little too. So a sphere's contact with the top of a static box, while its centre lies over that top
// or over another static box top in the same plane, is rewritten into the contact of one flat floor:
// normal straight up, depth from the plane, point under the centre. Over a real edge (nothing coplanar
// under the centre) contacts are left alone, so a sphere still rolls off a rim and falls.
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine {

struct BodyEntry;

class StaticTopWelder {
public:
    /// Rewrites sphere-on-floor contacts in the dispatcher's manifolds; runs after every narrow phase.
    void Weld(btDispatcher& dispatcher);

    /// The upward face of a box, if it has one.
    struct Top {
        bool flat = false;
        float height = 0;  ///< world height of that face
        int upAxis = 1;    ///< the box axis that points up
    };

private:
    struct SphereContact {
        const BodyEntry* sphere = nullptr;
        int child = 0;
        btPersistentManifold* manifold = nullptr;
        bool sphereIsBody0 = true;
        const BodyEntry* box = nullptr;
        Top top;
    };
    std::vector<SphereContact> contacts;  // scratch, kept to avoid allocating every step
};

}  // namespace engine
