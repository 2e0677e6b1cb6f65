#pragma once
// Ray casts into a hit buffer made once: all hits up to a distance, the nearest one, the pointer's
// ray from the main camera, and one bounce of the last cast.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Ray.h"

#include <vector>

namespace engine {
class Camera;
} // namespace engine

class RayCast : public engine::Behaviour {
public:
    static constexpr const char* FullName = "RayCast";

    engine::LayerMask layerMask = engine::LayerMask::Everything();
    int castCount = 2;
    float maxDistance = 50.0f;
    int hitCount = 0;
    std::vector<engine::phys3d::RaycastHit> hitResult;
    engine::Vector3 lastDirection;
    engine::Ref<engine::Camera> mainCamera;

    void Awake() override;
    void Start() override;
    void UpdateCamera();

    bool Cast(engine::Vector3 origin, engine::Vector3 direction);
    bool Cast(const engine::Ray& ray);
    bool CastTouch();
    bool CastOne(engine::Vector3 origin, engine::Vector3 direction);
    bool CastOne(const engine::Ray& ray);
    // One bounce of the last cast from its first hit; false when the last cast hit nothing.
    bool CastReflect();
    engine::Vector3 Reflect(engine::Vector3 direction) const;

    bool hitSomethings() const { return hitCount > 0; }
    engine::Vector3 hitPos() const { return hitResult.empty() ? engine::Vector3() : hitResult[0].point; }
    engine::Vector3 hitNormal() const { return hitResult.empty() ? engine::Vector3() : hitResult[0].normal; }
    const engine::phys3d::RaycastHit& operator[](int index) const { return hitResult.at(size_t(index)); }
    engine::Vector3 GetPoint(int index) const { return hitResult.at(size_t(index)).point; }
    engine::Vector3 GetNormal(int index) const { return hitResult.at(size_t(index)).normal; }
    // A new list of the hit points.
    std::vector<engine::Vector3> list() const;
    // The main camera's ray through the mouse; a default ray without a camera.
    engine::Ray touchRay() const;
};
