#pragma once
// Position, rotation and scale of a game object in its parent's space, with the world values cached
// behind a dirty flag; also the object's place in the hierarchy.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <glm/mat4x4.hpp>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() : Component(Kind::Transform) {}

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    // Degrees, read back in 0..360.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& value);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& value);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;
    void SetRight(const Vector3& value);
    void SetUp(const Vector3& value);
    void SetForward(const Vector3& value);

    Transform* parent() const;
    // Parenting under itself or a descendant is refused with one error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    // Makes room for `count` children, so that parenting up to that many allocates nothing (a list
    // that gathers objects in play, such as a stack of caught pieces).
    void ReserveChildren(int count);
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Grows whenever the world pose may have changed, so caches of world shapes can skip unmoved
    // objects; the global count grows with any transform change at all.
    uint64_t changeVersion() const { return version_; }
    static uint64_t globalChangeCount() { return globalChanges_; }

    // A cache of this object's world pose (a 2D collider) counts itself here; while the count is
    // positive, every step of changeVersion() also calls the pose hook with this transform, so the
    // cache is told of its own moves and never has to scan for them.
    using PoseHook = void (*)(Transform&);
    void AddPoseWatcher() { ++poseWatchers_; }
    void RemovePoseWatcher() { --poseWatchers_; }
    static void SetPoseHook(PoseHook hook) { poseHook_ = hook; }

private:
    friend class GameObject;
    void MarkDirty();
    void Recompute() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_ = Vector3::one();
    mutable glm::mat4 localToWorld_{1.0f};
    uint64_t version_ = 0;
    uint32_t poseWatchers_ = 0;
    static inline uint64_t globalChanges_ = 0;
    static inline PoseHook poseHook_ = nullptr;
};

} // namespace engine
