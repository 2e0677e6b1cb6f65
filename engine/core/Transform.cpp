/*
 * Keeps each object's local pose as the source and derives its world pose on demand. Setters
 * refuse non-finite values, write the local fields and call MarkDirty, which flags the object and
 * its descendants; world readers call Recompute, which brings the ancestors up to date first.
 * World-space setters convert through the parent into local values. The hierarchy methods work on
 * the parent's child list, or on the scene's root list for an object without a parent, and
 * SetParent can rewrite the local pose so that the world pose stays.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace engine {

namespace {

glm::vec3 G(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 V(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
// glm's four-value constructor takes w first.
glm::quat G(const Quaternion& q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Returns true when the setter must stop; the old pose then stays in place.
bool RefuseNonFinite(bool finite, const Transform& transform, const char* what) {
    if (finite)
        return false;
    Log::Error("Transform of \"{}\": {} must be finite", transform.gameObject()->name, what);
    return true;
}

// A zero parent scale has no inverse, so 0 stands in for the infinity or NaN that a division would
// give.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

void Transform::MarkDirty() {
    // Counted before the early return, so the global count moves even when this transform is
    // already dirty.
    ++globalChanges_;
    // A dirty transform's descendants are dirty already: the walk stops there. A reader that
    // cleaned it since will see the version move on the next change.
    if (dirty_)
        return;
    dirty_ = true;
    ++version_;
    // The hook runs after the flag and version are set, so a pose read inside it is computed
    // afresh. The descendants are marked only after it returns.
    if (poseWatchers_ > 0 && poseHook_)
        poseHook_(*this);
    for (auto& child : gameObject_->children_.items())
        child->transform_->MarkDirty();
}

void Transform::Recompute() const {
    if (!dirty_)
        return;
    // The rightmost factor acts first: scale, then rotation, then translation. With scale 2, no
    // rotation and position (5,0,0), the point (1,0,0) goes to (2,0,0) and then (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), G(localPosition_)) * glm::mat4_cast(G(localRotation_)) *
                      glm::scale(glm::mat4(1.0f), G(localScale_));
    GameObject* parentObject = gameObject_->parent_;
    if (parentObject) {
        Transform* p = parentObject->transform_;
        // The parent's cached values are used below, so they must be current. This also ensures
        // that a clean transform has clean ancestors, which the early stop in MarkDirty relies on.
        p->Recompute();
        localToWorld_ = p->localToWorld_ * local;
        // Normalised so that rounding errors do not build up along a deep chain.
        worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
        // A per-axis product that ignores rotation. A rotated child under a non-uniformly scaled
        // parent is sheared, which only the matrix can express.
        lossyScale_ = Vector3::Scale(p->lossyScale_, localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // glm matrices are stored by column, and column 3 holds the translation.
    worldPosition_ = V(glm::vec3(localToWorld_[3]));
    dirty_ = false;
}

Vector3 Transform::position() const {
    CheckAlive();
    Recompute();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& value) {
    CheckAlive();
    if (RefuseNonFinite(Finite(value), *this, "a position"))
        return;
    Transform* p = parent();
    // Only the local value is stored. Under an unrotated parent at (10,0,0) with scale 2, the
    // world position (14,0,0) becomes the local position (2,0,0).
    localPosition_ = p ? p->InverseTransformPoint(value) : value;
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& value) {
    CheckAlive();
    if (RefuseNonFinite(Finite(value), *this, "a position"))
        return;
    localPosition_ = value;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    CheckAlive();
    Recompute();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
    CheckAlive();
    if (RefuseNonFinite(Finite(value), *this, "a rotation"))
        return;
    Transform* p = parent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // value.
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * value : value).normalized();
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    CheckAlive();
    if (RefuseNonFinite(Finite(value), *this, "a rotation"))
        return;
    localRotation_ = value.normalized();
    MarkDirty();
}

Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}

void Transform::SetEulerAngles(const Vector3& value) {
    SetRotation(Quaternion::Euler(value));
}

Vector3 Transform::localEulerAngles() const {
    CheckAlive();
    return localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& value) {
    SetLocalRotation(Quaternion::Euler(value));
}

void Transform::SetLocalScale(const Vector3& value) {
    CheckAlive();
    if (RefuseNonFinite(Finite(value), *this, "a scale"))
        return;
    localScale_ = value;
    MarkDirty();
}

Vector3 Transform::lossyScale() const {
    CheckAlive();
    Recompute();
    return lossyScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Each setter checks its own argument, so a refused rotation still leaves the new position
    // applied.
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
}

Vector3 Transform::right() const {
    return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up();
}
Vector3 Transform::forward() const {
    return rotation() * Vector3::forward();
}
void Transform::SetRight(const Vector3& value) {
    // Replaces the whole rotation with a turn from the world axis, so any earlier roll about that
    // axis is lost.
    SetRotation(Quaternion::FromToRotation(Vector3::right(), value));
}
void Transform::SetUp(const Vector3& value) {
    SetRotation(Quaternion::FromToRotation(Vector3::up(), value));
}
void Transform::SetForward(const Vector3& value) {
    SetRotation(Quaternion::LookRotation(value));
}

Transform* Transform::parent() const {
    CheckAlive();
    return gameObject_->parent_ ? gameObject_->parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    CheckAlive();
    if (newParent)
        newParent->CheckAlive();
    GameObject& self = *gameObject_;
    GameObject* target = newParent ? newParent->gameObject_ : nullptr;
    // Nothing changes for the current parent, not even the place among the siblings.
    if (target == self.parent_)
        return;
    // Walking up from the new parent meets this object exactly when the move would close a loop,
    // which would make every upward walk endless.
    for (GameObject* walk = target; walk; walk = walk->parent_)
        if (walk == &self) {
            Log::Error("\"{}\" cannot be parented under itself or one of its descendants", self.name);
            return;
        }
    // Read before relinking, because afterwards these would be computed from the new parent. The
    // read also leaves this transform clean.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    // Watchers above the old place, above the new one or below the object see the move.
    const bool watched = self.WatchedHere() || (target && target->WatchedHere()) || self.WatchedBelow();
    // The local pointer keeps the object alive while it is in neither list. The watcher test comes
    // earlier because it needs the old place.
    std::shared_ptr<GameObject> owned = EngineInternals::TakeFromContainer(self);
    if (!owned)
        return;
    if (target) {
        self.parent_ = target;
        target->children_.push_back(std::move(owned));
        if (target->scene_ != self.scene_)
            EngineInternals::SetSceneRecursive(self, target->scene_);
    } else {
        // A detached object stays in its own scene and becomes the last root there.
        Scene* scene = self.scene_;
        self.parent_ = nullptr;
        scene->roots_.push_back(std::move(owned));
    }
    if (watched)
        GameObject::NoteStructureChange();
    // The reads above cleaned this transform, so this call gets past the early return and reaches
    // the version, the hook and the children.
    MarkDirty();
    // Without this the local values stay as they were and the object moves with its new parent's
    // space.
    if (worldPositionStays) {
        if (target) {
            Transform* p = target->transform_;
            localPosition_ = p->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(p->rotation()) * worldRotation).normalized();
            Vector3 parentScale = p->lossyScale();
            // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
        // Needed again because a pose read since the first call, for example in the hook, would
        // have cached the old local values.
        MarkDirty();
    }
    // A root has no parent to switch it off, so it counts as having an active one.
    EngineInternals::RecomputeActive(self, target ? target->activeInHierarchy() : true);
    EngineInternals::RefreshHierarchy(self);
}

Transform* Transform::root() const {
    CheckAlive();
    GameObject* object = gameObject_;
    while (object->parent_)
        object = object->parent_;
    return object->transform_;
}

int Transform::childCount() const {
    CheckAlive();
    return static_cast<int>(gameObject_->children_.size());
}

void Transform::ReserveChildren(int count) {
    CheckAlive();
    if (count > 0)
        gameObject_->children_.edit().reserve(size_t(count));
}

Transform* Transform::GetChild(int index) const {
    CheckAlive();
    auto& children = gameObject_->children_.items();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::Error("Child index {} is out of range for \"{}\" ({} children)", index, gameObject_->name,
                   children.size());
        return nullptr;
    }
    return children[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    CheckAlive();
    GameObject& self = *gameObject_;
    const auto& list = self.parent_ ? self.parent_->children_.items() : self.scene_->roots_.items();
    // A linear search, so the cost grows with the number of siblings.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    CheckAlive();
    GameObject& self = *gameObject_;
    auto& list = self.parent_ ? self.parent_->children_.edit() : self.scene_->roots_.edit();
    int current = GetSiblingIndex();
    int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current)
        return;
    // Moved out first, so that erase destroys an empty pointer and not the object.
    auto owned = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final place, counted after the removal. Moving A to 2 in [A, B, C] leaves
    // [B, C], and inserting at 2 gives [B, C, A].
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    CheckAlive();
    if (!other)
        return false;
    // The walk starts at the object itself, so a transform counts as a child of itself.
    for (GameObject* object = gameObject_; object; object = object->parent_)
        if (object->transform_ == other)
            return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    CheckAlive();
    const Transform* current = this;
    // For "Arm/Hand" the first pass finds "Arm" and leaves "Hand", and the second finds "Hand" and
    // leaves nothing. An empty path returns this transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins. If the rest of the path fails below it, a later
        // sibling of the same name is not tried.
        for (auto& child : current->gameObject_->children_.items())
            if (child->name == part) {
                next = child->transform_;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    CheckAlive();
    // SetParent shrinks this list, so it is read again on each pass instead of iterated. Taking
    // the last child first adds the children to the roots in reverse order.
    while (!gameObject_->children_.empty())
        gameObject_->children_.items().back()->transform_->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // A w of 1 lets the translation act on the point.
    return V(glm::vec3(localToWorldMatrix() * glm::vec4(G(point), 1.0f)));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return V(glm::vec3(worldToLocalMatrix() * glm::vec4(G(point), 1.0f)));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    // Rotation alone, so the length is kept whatever the scale.
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    // A w of 0 drops the translation but keeps rotation and scale.
    return V(glm::vec3(localToWorldMatrix() * glm::vec4(G(vector), 0.0f)));
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return V(glm::vec3(worldToLocalMatrix() * glm::vec4(G(vector), 0.0f)));
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // The step follows the object's own axes but is not scaled: its length is in world units.
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    // A turn on the right acts about the object's own axes; one on the left, as in the other
    // branch, acts about the world axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation() * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation() * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Turning (3,0,0) by 180 degrees about the y axis through (1,0,0) takes the offset (2,0,0) to
    // (-2,0,0), so the object lands at (-1,0,0). Its rotation gets the same turn, so it keeps the
    // same side towards the point.
    Vector3 offset = position() - point;
    SetPosition(point + turn * offset);
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // left alone.
    if (direction.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target)
        LookAt(target->position(), worldUp);
}

// The reference points into the cache, and a later recompute changes what it shows. Copy the
// matrix to keep a snapshot.
const glm::mat4& Transform::localToWorldMatrix() const {
    CheckAlive();
    Recompute();
    return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call, so a loop over many points should fetch it once.
    return glm::inverse(localToWorldMatrix());
}

} // namespace engine
