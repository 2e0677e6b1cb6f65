#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::phys2d {

const b2Transform& PhysicsWorld2D::Identity() {
    static const b2Transform identity = [] {
        b2Transform xf;
        xf.SetIdentity();
        return xf;
    }();
    return identity;
}

namespace {

// The longest step between two syncs that the broad phase takes for motion to stretch a box by.
constexpr float kLargestPredictedStep = 1.0f;

// The T part of a component, found by its dynamic type and remembered per type: a dynamic_cast
// that fails compares type names, and the contact pass asks about the same few types all the time.
// A type seen twice under two type_info objects only costs a second entry.
template <class T>
T* PartOf(Component* component) {
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    // Room for every component type of the game, so that the first contact of a type never seen
    // before (a game's own piece, late in a round) does not grow the list.
    static std::vector<Known> known = [] {
        std::vector<Known> room;
        room.reserve(256);
        return room;
    }();
    const std::type_info* type = &typeid(*component);
    for (const Known& entry : known)
        if (entry.type == type)
            return entry.offset == kNone
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + entry.offset);
    T* part = dynamic_cast<T*>(component);
    known.push_back(
        {type, part ? reinterpret_cast<char*>(part) - reinterpret_cast<char*>(component) : kNone});
    return part;
}

struct TreeCollector {
    const b2DynamicTree* tree;
    std::vector<Collider2D*>* out;
    bool QueryCallback(int32 id) {
        out->push_back(static_cast<Collider2D*>(tree->GetUserData(id)));
        return true;
    }
};

} // namespace

namespace {

// The largest gap between the two polygons' cores along the normals of `axes`; negative or zero
// when their projections overlap on every one of them.
float LargestGap(const b2PolygonShape& axes, const b2PolygonShape& a, const b2PolygonShape& b) {
    float largest = -b2_maxFloat;
    for (int32 i = 0; i < axes.m_count; ++i) {
        const b2Vec2 normal = axes.m_normals[i];
        float minA = b2_maxFloat, maxA = -b2_maxFloat, minB = b2_maxFloat, maxB = -b2_maxFloat;
        for (int32 k = 0; k < a.m_count; ++k) {
            const float d = b2Dot(normal, a.m_vertices[k]);
            minA = std::min(minA, d);
            maxA = std::max(maxA, d);
        }
        for (int32 k = 0; k < b.m_count; ++k) {
            const float d = b2Dot(normal, b.m_vertices[k]);
            minB = std::min(minB, d);
            maxB = std::max(maxB, d);
        }
        largest = std::max(largest, std::max(minB - maxA, minA - maxB));
    }
    return largest;
}

} // namespace

bool PhysicsWorld2D::Overlap(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() == b2Shape::e_polygon && b.GetType() == b2Shape::e_polygon) {
        const auto& pa = static_cast<const b2PolygonShape&>(a);
        const auto& pb = static_cast<const b2PolygonShape&>(b);
        const float gap = std::max(LargestGap(pa, pa, pb), LargestGap(pb, pa, pb));
        if (gap > a.m_radius + b.m_radius + 10.0f * b2_epsilon)
            return false;
        // The cores meet: they overlap whatever the distance routine says. Between the cores only the
        // skins may meet, and there the distance routine is exact.
        if (gap <= 0)
            return true;
    }
    return b2TestOverlap(&a, 0, &b, 0, Identity(), Identity());
}

int PhysicsWorld2D::Manifold(const Collider2D& a, const Collider2D& b, b2WorldManifold& world) {
    return Manifold(a.worldShape(), b.worldShape(), world);
}

int PhysicsWorld2D::Manifold(const b2Shape& sa, const b2Shape& sb, b2WorldManifold& world) {
    b2Manifold manifold;
    manifold.pointCount = 0;
    const auto& xf = Identity();
    const bool circleA = sa.GetType() == b2Shape::e_circle;
    const bool circleB = sb.GetType() == b2Shape::e_circle;
    bool flip = false;
    if (circleA && circleB) {
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(&sa), xf,
                         static_cast<const b2CircleShape*>(&sb), xf);
    } else if (!circleA && circleB) {
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&sa), xf,
                                  static_cast<const b2CircleShape*>(&sb), xf);
    } else if (circleA && !circleB) {
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&sb), xf,
                                  static_cast<const b2CircleShape*>(&sa), xf);
        flip = true;
    } else {
        b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(&sa), xf,
                          static_cast<const b2PolygonShape*>(&sb), xf);
    }
    if (manifold.pointCount == 0)
        return 0;
    if (flip)
        world.Initialize(&manifold, xf, sb.m_radius, xf, sa.m_radius);
    else
        world.Initialize(&manifold, xf, sa.m_radius, xf, sb.m_radius);
    if (flip)
        world.normal = -world.normal;
    return manifold.pointCount;
}

PhysicsWorld2D::PhysicsWorld2D() : engine_(&Engine::Current()) {
    Transform::SetPoseHook(&PhysicsWorld2D::OnPoseChanged);
    settings_ = Physics2DSettings::LoadShipped();
    // Room for a busy level from the start, so that the first contacts and queries of a level do
    // not grow the lists in the middle of play.
    constexpr size_t kRoom = 256;
    for (auto* list : {&ended_, &started_})
        list->reserve(kRoom);
    previous_.reserve(kRoom);
    current_.reserve(kRoom);
    snapshot_.reserve(kRoom);
    dirty_.reserve(kRoom);
    candidates_.reserve(kRoom);
    hits_.reserve(kRoom);
    colliders_.reserve(kRoom);
    deadProxies_.reserve(kRoom);
    slotHandler_ = engine_->AddSlotHandler(FrameSlot::Contacts, [this] { ContactPass(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    engine_->RemoveSlotHandler(FrameSlot::Contacts, slotHandler_);
    for (Collider2D* collider : active_) {
        collider->listIndex_ = -1;
        collider->dirtyIndex_ = -1;
        collider->bodiedIndex_ = -1;
        collider->body_ = nullptr;
        collider->proxyId_ = -1;
        collider->world_ = nullptr;
    }
}

void PhysicsWorld2D::OnPoseChanged(Transform& transform) {
    for (const auto& component : transform.gameObject()->components())
        if (auto* collider = PartOf<Collider2D>(component.get()); collider && collider->world_)
            collider->world_->MarkMoved(*collider);
}

void PhysicsWorld2D::MarkMoved(Collider2D& collider) {
    if (collider.listIndex_ < 0 || collider.dirtyIndex_ >= 0)
        return;
    collider.dirtyIndex_ = int32_t(dirty_.size());
    dirty_.push_back(&collider);
}

void PhysicsWorld2D::Unqueue(Collider2D& collider) {
    if (collider.dirtyIndex_ < 0)
        return;
    const size_t index = size_t(collider.dirtyIndex_);
    dirty_[index] = dirty_.back();
    dirty_[index]->dirtyIndex_ = int32_t(index);
    dirty_.pop_back();
    collider.dirtyIndex_ = -1;
}

void PhysicsWorld2D::ResolveBody(Collider2D& collider) {
    // attachedRigidbody(), through the type cache.
    collider.body_ = nullptr;
    for (Transform* at = collider.object_->transform(); at && !collider.body_; at = at->parent())
        for (const auto& component : at->gameObject()->components())
            if (auto* body = PartOf<Rigidbody2D>(component.get()); body && !component->removed()) {
                collider.body_ = body;
                break;
            }
    if (!collider.body_) {
        DropBody(collider);
    } else if (collider.bodiedIndex_ < 0) {
        collider.bodiedIndex_ = int32_t(bodied_.size());
        bodied_.push_back(&collider);
    }
}

void PhysicsWorld2D::BodyAdded(const Rigidbody2D& body) {
    QueueBelow(*body.gameObject());
}

// Queued as moved: the Sync that rebuilds them looks their body up again, and a collider that goes
// before that Sync leaves the queue with it.
void PhysicsWorld2D::QueueBelow(const GameObject& object) {
    for (const auto& component : object.components())
        if (auto* collider = PartOf<Collider2D>(component.get()))
            MarkMoved(*collider);
    for (const auto& child : object.children())
        if (child)
            QueueBelow(*child);
}

void PhysicsWorld2D::ForgetBody(const Rigidbody2D& body) {
    for (Collider2D* collider : bodied_)
        if (collider->body_ == &body) {
            collider->body_ = nullptr;
            MarkMoved(*collider);
        }
}

void PhysicsWorld2D::DropBody(Collider2D& collider) {
    collider.body_ = nullptr;
    if (collider.bodiedIndex_ < 0)
        return;
    const size_t index = size_t(collider.bodiedIndex_);
    bodied_[index] = bodied_.back();
    bodied_[index]->bodiedIndex_ = int32_t(index);
    bodied_.pop_back();
    collider.bodiedIndex_ = -1;
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return Engine::Current().GetModule<PhysicsWorld2D>();
}

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return (settings_.collisionMatrix[size_t(a)] & (1u << b)) != 0;
}

void PhysicsWorld2D::Register(Collider2D& collider) {
    if (collider.listIndex_ >= 0)
        return;
    collider.world_ = this;
    collider.object_ = collider.gameObject();
    collider.listIndex_ = int32_t(active_.size());
    active_.push_back(&collider);
    collider.object_->transform()->AddPoseWatcher();
    MarkMoved(collider);
}

void PhysicsWorld2D::Unregister(Collider2D& collider) {
    if (collider.listIndex_ < 0)
        return;
    Detach(collider);
    Unqueue(collider);
    DropBody(collider);
    collider.object_->transform()->RemovePoseWatcher();
    const size_t index = size_t(collider.listIndex_);
    active_[index] = active_.back();
    active_[index]->listIndex_ = int32_t(index);
    active_.pop_back();
    collider.listIndex_ = -1;
}

void PhysicsWorld2D::Detach(Collider2D& collider) {
    if (collider.proxyId_ >= 0) {
        deadProxies_.push_back(collider.proxyId_);
        --liveProxies_;
    }
    collider.proxyId_ = -1;
}

void PhysicsWorld2D::FlushDeadProxies() {
    if (deadProxies_.empty())
        return;
    if (liveProxies_ == 0) {
        tree_.~b2DynamicTree();
        new (&tree_) b2DynamicTree();
    } else {
        // In the order they went, so the tree is the one that removing them at once would leave.
        for (int32_t id : deadProxies_)
            tree_.DestroyProxy(id);
    }
    deadProxies_.clear();
}

void PhysicsWorld2D::Sync() {
    FlushDeadProxies();
    if (bodiesChanged_) {
        bodiesChanged_ = false;
        for (Collider2D* collider : active_)
            ResolveBody(*collider);
    }
    // SyncOne reads the transform, which makes it clean: a later move queues the collider again.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Collider2D& collider = *dirty_[i];
        collider.dirtyIndex_ = -1;
        SyncOne(collider);
    }
    dirty_.clear();
}

void PhysicsWorld2D::SyncOne(Collider2D& collider) {
    const bool valid = collider.BuildShape(collider.polygon_, collider.circle_);
    ++rebuilds_;
    // A move may also be a new parent, and with it a new body.
    ResolveBody(collider);
    if (!valid) {
        if (!collider.invalidReported_)
            Log::Error("The {} on \"{}\" has a size or scale that is not finite; queries skip it",
                       collider.TypeName(), collider.object_->name);
        collider.invalidReported_ = true;
        Detach(collider);
        return;
    }
    collider.invalidReported_ = false;
    b2AABB& box = collider.box_;
    const b2Vec2 before = box.GetCenter();
    collider.worldShape().ComputeAABB(&box, Identity(), 0);
    FlushDeadProxies();
    if (collider.proxyId_ < 0) {
        collider.proxyId_ = tree_.CreateProxy(box, &collider);
        ++liveProxies_;
    } else {
        // The step since the last sync stretches the tree's box ahead of a collider in steady motion,
        // so that it keeps its leaf for a few frames: taken out and put back every frame, as a body
        // moving more than the tree's margin per frame would be, it pays an insertion that grows with
        // the level's walls. A jump (a respawn, a teleport) stretches nothing, or the box would stay
        // that long where the collider comes to rest.
        b2Vec2 step = box.GetCenter() - before;
        if (!(step.LengthSquared() <= kLargestPredictedStep * kLargestPredictedStep))
            step.SetZero();
        tree_.MoveProxy(collider.proxyId_, box, step);
    }
}

void PhysicsWorld2D::ContactPass() {
    Sync();
    current_.clear();
    // Only colliders with a body start a pair, so static walls cost nothing here.
    for (Collider2D* self : bodied_) {
        Rigidbody2D* body = self->body_;
        if (self->proxyId_ < 0 || !body || !body->takesContacts())
            continue;
        b2AABB box;
        self->worldShape().ComputeAABB(&box, Identity(), 0);
        colliders_.clear();
        TreeCollector collector{&tree_, &colliders_};
        tree_.Query(&collector, box);
        for (Collider2D* other : colliders_) {
            // Colliders of one body never meet each other.
            if (other == self || other->body_ == body)
                continue;
            if (!LayersCollide(self->object_->layer(), other->object_->layer()))
                continue;
            if (!Overlap(self->worldShape(), other->worldShape()))
                continue;
            const bool selfFirst = self->id() < other->id();
            Collider2D* a = selfFirst ? self : other;
            Collider2D* b = selfFirst ? other : self;
            current_.push_back(
                {a->id(), b->id(), a->isTrigger() || b->isTrigger(), KeepAlive(a), KeepAlive(b), true});
        }
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                   current_.end());

    // Pairs kept over from the last pass are the same pair only with the same trigger kind.
    ended_.clear();
    started_.clear();
    size_t p = 0, c = 0;
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size() || (p < previous_.size() && previous_[p] < current_[c])) {
            ended_.push_back(p++);
        } else if (p == previous_.size() || current_[c] < previous_[p]) {
            started_.push_back(c++);
        } else {
            if (!previous_[p].SameAs(current_[c])) {
                ended_.push_back(p);
                started_.push_back(c);
            }
            ++p;
            ++c;
        }
    }
    // Messages may query and change colliders: the lists above stay as they are until the next pass.
    for (size_t index : ended_)
        Dispatch(previous_[index], Phase::Exit);
    for (size_t index : started_)
        current_[index].entered = Dispatch(current_[index], Phase::Enter);
    for (const Pair& pair : current_)
        if (pair.entered)
            Dispatch(pair, Phase::Stay);
    // A pair whose Enter was never told must not send an Exit later.
    current_.erase(
        std::remove_if(current_.begin(), current_.end(), [](const Pair& pair) { return !pair.entered; }),
        current_.end());
    previous_.swap(current_);
    current_.clear();
}

namespace {

bool Present(const Collider2D& collider) {
    return !collider.removed() && collider.inWorld();
}

} // namespace

bool PhysicsWorld2D::Dispatch(const Pair& pair, Phase phase) {
    Collider2D& a = *pair.a;
    Collider2D& b = *pair.b;
    if (phase != Phase::Exit && (!Present(a) || !Present(b)))
        return false;
    b2WorldManifold world;
    int points = 0;
    if (!pair.trigger && phase != Phase::Exit && a.proxyId_ >= 0 && b.proxyId_ >= 0)
        points = Manifold(a, b, world);
    if (Present(a))
        Tell(a, b, pair.trigger, phase, &world, points, true);
    if (Present(b))
        Tell(b, a, pair.trigger, phase, &world, points, false);
    return true;
}

void PhysicsWorld2D::Tell(Collider2D& self, Collider2D& other, bool trigger, Phase phase,
                          const b2WorldManifold* world, int points, bool selfIsA) {
    static constexpr const char* kTriggerNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
    static constexpr const char* kCollisionNames[] = {"OnCollisionEnter2D", "OnCollisionStay2D",
                                                      "OnCollisionExit2D"};
    const char* name = (trigger ? kTriggerNames : kCollisionNames)[int(phase)];

    Collision2D collision;
    if (!trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.removed()   ? nullptr
                              : other.inWorld() ? other.body_
                                                : other.attachedRigidbody();
        // A destroyed other side is passed as it is (reads of its engine state throw), but its
        // object's memory may be gone already.
        collision.gameObject = other.removed() ? nullptr : other.object_;
        // The manifold's normal points from the lower id to the higher; each side hears it pointing
        // from the other towards itself.
        const b2Vec2 n = selfIsA ? -world->normal : world->normal;
        for (int i = 0; i < points; ++i)
            collision.contacts[size_t(i)] = {Vector2(world->points[i].x, world->points[i].y),
                                             Vector2(n.x, n.y), world->separations[i]};
        collision.contactCount = points;
    }

    // Only colliders in the world are told, so their body is the one the last sync found.
    GameObject* bodyObject = nullptr;
    if (Rigidbody2D* body = self.body_; body && body->gameObject() != self.object_)
        bodyObject = body->gameObject();
    for (GameObject* object : {self.object_, bodyObject}) {
        if (!object || object->removed())
            continue;
        // A snapshot in reused storage, so that components added or removed by a message neither
        // break the walk nor cost an allocation.
        const size_t first = snapshot_.size();
        snapshot_.insert(snapshot_.end(), object->components().begin(), object->components().end());
        const size_t last = snapshot_.size();
        for (size_t i = first; i < last; ++i) {
            Component* component = snapshot_[i].get();
            auto* listener = PartOf<ContactListener2D>(component);
            if (!listener || component->removed())
                continue;
            try {
                if (trigger) {
                    if (phase == Phase::Enter)
                        listener->OnTriggerEnter2D(other);
                    else if (phase == Phase::Stay)
                        listener->OnTriggerStay2D(other);
                    else
                        listener->OnTriggerExit2D(other);
                } else {
                    if (phase == Phase::Enter)
                        listener->OnCollisionEnter2D(collision);
                    else if (phase == Phase::Stay)
                        listener->OnCollisionStay2D(collision);
                    else
                        listener->OnCollisionExit2D(collision);
                }
            } catch (const std::exception& error) {
                EngineInternals::ReportCallbackException(*component, name, &error);
            } catch (...) {
                EngineInternals::ReportCallbackException(*component, name, nullptr);
            }
        }
        snapshot_.erase(snapshot_.begin() + std::ptrdiff_t(first), snapshot_.end());
    }
}

} // namespace engine::phys2d
