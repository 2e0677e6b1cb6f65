#pragma once
// The per-engine 2D world: the broadphase of enabled colliders, the layer matrix, query scratch
// space and the contact pass that runs after the fixed steps. A collider is resynced only when its
// own transform, an ancestor's or its shape changed (its transform tells the world); static
// colliders cost nothing per frame.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DSettings.h"

#include <box2d/b2_dynamic_tree.h>

#include <memory>
#include <vector>

namespace engine {
class Component;
class Transform;
} // namespace engine

struct b2WorldManifold;
class b2Shape;
struct b2Transform;

namespace engine::phys2d {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D final : public EngineModule {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    static PhysicsWorld2D& Get();

    Physics2DSettings& settings() { return settings_; }
    bool LayersCollide(int a, int b) const;

    // Brings every moved or changed collider's shape and broadphase entry up to date.
    void Sync();
    // How many collider shapes Sync has rebuilt since the world was made.
    int64_t rebuildCount() const { return rebuilds_; }
    // A body came or went somewhere unknown: the next Sync looks every collider's body up again.
    void BodiesChanged() { bodiesChanged_ = true; }
    // A body came: only the colliders on its object and below can have it as their nearest, so only
    // they are looked up again at the next Sync (a crate placed in a big level costs its own colliders).
    void BodyAdded(const Rigidbody2D& body);
    // A body is being removed: no collider keeps it, and those that had it look again at the next Sync.
    void ForgetBody(const Rigidbody2D& body);
    // The broadphase, with every removed collider's entry gone.
    const b2DynamicTree& tree() {
        FlushDeadProxies();
        return tree_;
    }

    // The queries' filter, for colliders in the world (their object is alive).
    static bool Accepts(const Collider2D& collider, LayerMask mask, bool hitTriggers) {
        return mask.Contains(collider.object_->layer()) && (hitTriggers || !collider.isTrigger());
    }

    // Scratch buffers the queries reuse, so that steady-state queries never allocate.
    std::vector<int32_t>& candidates() { return candidates_; }
    std::vector<RaycastHit2D>& hitScratch() { return hits_; }
    std::vector<Collider2D*>& colliderScratch() { return colliders_; }

    // The manifold of two synced shapes, its normal from a to b; answers the point count.
    static int Manifold(const Collider2D& a, const Collider2D& b, b2WorldManifold& world);
    static int Manifold(const b2Shape& a, const b2Shape& b, b2WorldManifold& world);
    static const b2Transform& Identity();
    // Whether two synced shapes touch or overlap, their skins included. Two polygons are first
    // tested by their separating axes: the distance routine alone can miss a deep overlap of boxes
    // that share an edge line.
    static bool Overlap(const b2Shape& a, const b2Shape& b);

    // The contact pass (frame step 4).
    void ContactPass();

private:
    friend class Collider2D;

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void SyncOne(Collider2D& collider);
    void Detach(Collider2D& collider);
    // Takes the removed colliders' entries out of the tree, before anything reads or changes it.
    void FlushDeadProxies();
    // Queues the collider for the next Sync.
    void MarkMoved(Collider2D& collider);
    void Unqueue(Collider2D& collider);
    // Its body as of now; kept in the list of colliders with a body.
    void ResolveBody(Collider2D& collider);
    void DropBody(Collider2D& collider);
    void QueueBelow(const GameObject& object);
    static void OnPoseChanged(Transform& transform);

    struct Pair {
        int64_t idA = 0;
        int64_t idB = 0;
        bool trigger = false;
        std::shared_ptr<Collider2D> a;
        std::shared_ptr<Collider2D> b;
        // False when a side went before its Enter could be told: the pair never began.
        bool entered = true;
        bool operator<(const Pair& other) const {
            return idA != other.idA ? idA < other.idA : idB < other.idB;
        }
        bool SameAs(const Pair& other) const {
            return idA == other.idA && idB == other.idB && trigger == other.trigger;
        }
    };
    enum class Phase { Enter, Stay, Exit };
    // False when a side is gone, so nothing was told.
    bool Dispatch(const Pair& pair, Phase phase);
    void Tell(Collider2D& self, Collider2D& other, bool trigger, Phase phase, const b2WorldManifold* world,
              int points, bool selfIsA);

    Engine* engine_;
    int slotHandler_ = 0;
    Physics2DSettings settings_;
    b2DynamicTree tree_;
    // Entries of removed colliders still in the tree, and how many are not: when a scene's unload
    // takes every collider away, the tree is made anew instead of rebalanced once per collider.
    std::vector<int32_t> deadProxies_;
    size_t liveProxies_ = 0;
    std::vector<Collider2D*> active_;
    // Colliders waiting for Sync, and those with a body (the only ones the contact pass starts from).
    std::vector<Collider2D*> dirty_;
    std::vector<Collider2D*> bodied_;
    // A body was added or removed somewhere: every collider's body is looked up again.
    bool bodiesChanged_ = false;
    int64_t rebuilds_ = 0;

    std::vector<int32_t> candidates_;
    std::vector<RaycastHit2D> hits_;
    std::vector<Collider2D*> colliders_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    // The contact pass's reused storage: the diff's indices into previous_ and current_, and the
    // component snapshots its messages walk (stacked, so a nested walk keeps the outer one's).
    std::vector<size_t> ended_;
    std::vector<size_t> started_;
    std::vector<std::shared_ptr<Component>> snapshot_;
};

} // namespace engine::phys2d
