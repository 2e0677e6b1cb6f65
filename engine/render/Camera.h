#pragma once
// A view into the world: projection, viewport rectangle, clearing, culling and the conversions
// between world, viewport (0..1 from the bottom-left, z = distance along forward) and screen pixels
// (origin bottom-left, y up).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

#include <glm/mat4x4.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
public:
    bool orthographic = false;
    // Half the view's height in world units.
    float orthographicSize = 5.0f;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Rect rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    LayerMask cullingMask = LayerMask::Everything();
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", in creation order, or null.
    static Camera* main();
    // Every enabled camera, in creation order.
    static std::vector<Camera*> allCameras();

    // The viewport in pixels of the target (the render texture, else the screen), clamped to it.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // World to camera space (x right, y up, z forward), scale ignored.
    glm::mat4 worldToCameraMatrix() const;
    // World to target pixels; divide x, y by w (w is the view depth in perspective, 1 in orthographic).
    glm::mat4 worldToScreenMatrix() const;
    // World units per target pixel at the view depth (constant in orthographic).
    float WorldUnitsPerPixel(float viewDepth) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The target's size in pixels.
    Vector2 targetSize() const;
    Vector2 HalfExtentAt(float viewDepth) const;
};

} // namespace engine
