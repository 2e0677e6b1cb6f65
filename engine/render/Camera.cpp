/*
 * Resolves a camera's viewport to pixels of its target and converts points between world, viewport
 * and screen space. The conversions meet in two places: pixelRect, which ties viewport to screen,
 * and HalfExtentAt, which ties viewport to camera space, so the point methods, the matrix and the
 * pixel scale agree as long as these two do. WorldToScreenPoint and ScreenToWorldPoint only chain
 * the viewport steps. Cameras join the render system's list while enabled, and main and allCameras
 * search that list. Nothing is cached: a conversion reads the transform, lens and target size
 * afresh.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

Camera* Camera::main() {
    // Asked several times a frame by drawers and the UI: it walks the system's list in place.
    auto* system = RenderSystem::TryGet();
    // Without a render system there is no list to search, so callers must be ready for null here
    // as well as when no camera has the tag.
    if (!system)
        return nullptr;
    for (Camera* camera : system->cameras())
        if (camera->isActiveAndEnabled() && camera->gameObject()->CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // A fresh list, so the caller may enable or disable cameras while walking it; the pointers in
    // it are not owning.
    std::vector<Camera*> result;
    if (auto* system = RenderSystem::TryGet())
        for (Camera* camera : system->cameras())
            if (camera->isActiveAndEnabled())
                result.push_back(camera);
    return result;
}

void Camera::OnEnable() {
    RenderSystem::Get().AddCamera(this);
}

void Camera::OnDisable() {
    // Disabling can come after the render system is gone; there is then no list to leave.
    if (auto* system = RenderSystem::TryGet())
        system->RemoveCamera(this);
}

Vector2 Camera::targetSize() const {
    if (targetTexture)
        return {float(targetTexture->width()), float(targetTexture->height())};
    // Without a render system the configured window size stands in, so that sizes and aspect can
    // still be computed.
    auto* system = RenderSystem::TryGet();
    if (!system)
        return {float(Engine::Current().config().windowWidth),
                float(Engine::Current().config().windowHeight)};
    return {float(system->screenWidth()), float(system->screenHeight())};
}

Rect Camera::pixelRect() const {
    Vector2 size = targetSize();
    // The edges are clamped, not the width: on a target 1920 wide, a rect from 0.5 to 1.5 becomes
    // 960 to 1920, so it is 960 wide and keeps its left edge.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect::MinMaxRect(x0 * size.x, y0 * size.y, x1 * size.x, y1 * size.y);
}

int Camera::pixelWidth() const {
    // Rounded rather than truncated, so that a product such as 959.9999 counts as 960 pixels.
    return int(std::nearbyint(pixelRect().width));
}

int Camera::pixelHeight() const {
    return int(std::nearbyint(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport gives 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Built from position and rotation alone, so a scaled parent does not change the size of the
    // view.
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t->position().ToGlm()) * glm::mat4_cast(t->rotation().ToGlm());
    return glm::inverse(cameraToWorld);
}

Vector2 Camera::HalfExtentAt(float viewDepth) const {
    // In perspective the extent grows in proportion to depth: at 60 degrees it is about 0.577 per
    // unit, so 5.77 at depth 10. In orthographic viewDepth is ignored.
    float halfHeight =
        orthographic ? orthographicSize : viewDepth * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

glm::mat4 Camera::worldToScreenMatrix() const {
    Rect r = pixelRect();
    glm::mat4 projection(0.0f);
    // At depth 1 the perspective extent is the slope alone; the division by w, which holds the
    // depth, supplies the rest.
    Vector2 unit = orthographic ? HalfExtentAt(0) : HalfExtentAt(1);
    projection[0][0] = 1.0f / unit.x;
    projection[1][1] = 1.0f / unit.y;
    projection[2][2] = 1.0f;
    if (orthographic)
        projection[3][3] = 1.0f;
    else
        projection[2][3] = 1.0f;
    // Maps -1..1 onto the viewport's pixels. The offset sits in the fourth column, so it is
    // multiplied by w and survives the later division by w.
    glm::mat4 toScreen(1.0f);
    toScreen[0][0] = r.width * 0.5f;
    toScreen[1][1] = r.height * 0.5f;
    toScreen[3][0] = r.x + r.width * 0.5f;
    toScreen[3][1] = r.y + r.height * 0.5f;
    return toScreen * projection * worldToCameraMatrix();
}

float Camera::WorldUnitsPerPixel(float viewDepth) const {
    Rect r = pixelRect();
    if (r.height <= 0)
        return 1.0f;
    return 2.0f * HalfExtentAt(viewDepth).y / r.height;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world.ToGlm(), 1.0f);
    float depthAlong = view.z;
    Vector2 half = HalfExtentAt(orthographic ? 0.0f : depthAlong);
    // A point in the camera's own plane has zero extents in perspective; the centre is returned
    // instead of dividing by them.
    if (!orthographic && depthAlong == 0.0f)
        return {0.5f, 0.5f, 0.0f};
    // With half extents 10 by 5, a camera-space point (5, 2.5) gives 0.75, 0.75. Behind a
    // perspective camera the extents turn negative and mirror x and y, so callers must check for z
    // below 0.
    return {view.x / half.x * 0.5f + 0.5f, view.y / half.y * 0.5f + 0.5f, depthAlong};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector2 half = HalfExtentAt(viewport.z);
    // The inverse of WorldToViewportPoint: 0.75 becomes 0.5 of the half extent. In perspective z
    // must carry the depth, since at z 0 each viewport point lands on the camera's position.
    Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height != 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform* t = transform();
    if (orthographic) {
        // Orthographic rays are parallel: the viewport point moves the origin and leaves the
        // direction alone. The z passed in is ignored in both projections.
        Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
        return Ray(origin, t->forward());
    }
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // The ray starts on the near plane and runs away from the camera's position. The near distance
    // must not be 0, or both points coincide and no direction is left.
    return Ray(onNear, onNear - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
