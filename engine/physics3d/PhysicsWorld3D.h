/*
 * Keeps colliders and bodies in lists of raw pointers, where every listed item stores its own
 * position in listIndex_. Add and Remove keep that index in step, so removal needs no search but
 * does not preserve order. Step walks the bodies.
 */
#pragma once
// The per-engine 3D world: the enabled colliders the queries scan, the bodies integrated in each
// fixed step, gravity and the queries' scratch space.

#include "engine/core/Engine.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"

#include <vector>

namespace engine::phys3d {

class Collider;
class Rigidbody;

class PhysicsWorld3D final : public EngineModule {
public:
    PhysicsWorld3D();
    ~PhysicsWorld3D() override;
    static PhysicsWorld3D& Get();

    Vector3 gravity{0, -9.81f, 0};
    const std::vector<Collider*>& colliders() const { return colliders_; }
    std::vector<Collider*>& overlapScratch() { return overlaps_; }
    std::vector<RaycastHit>& hitScratch() { return hits_; }

private:
    friend class Collider;
    friend class Rigidbody;
    template <class T>
    void Add(std::vector<T*>& list, T& item);
    template <class T>
    void Remove(std::vector<T*>& list, T& item);
    void Step();

    Engine* engine_;
    int slotHandler_ = 0;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> stepSnapshot_;
    std::vector<Collider*> overlaps_;
    std::vector<RaycastHit> hits_;
};

template <class T>
void PhysicsWorld3D::Add(std::vector<T*>& list, T& item) {
    // An index of 0 or more means the item is already listed, so a second add changes nothing.
    if (item.listIndex_ >= 0)
        return;
    item.world_ = this;
    item.listIndex_ = int32_t(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsWorld3D::Remove(std::vector<T*>& list, T& item) {
    if (item.listIndex_ < 0)
        return;
    const size_t index = size_t(item.listIndex_);
    // The last item fills the gap: removing b from [a, b, c] leaves [a, c] with c's index now 1.
    // If the item is itself the last, the next line rewrites its own index, so -1 must be stored
    // at the end.
    list[index] = list.back();
    list[index]->listIndex_ = int32_t(index);
    list.pop_back();
    item.listIndex_ = -1;
}

} // namespace engine::phys3d
