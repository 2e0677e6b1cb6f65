/*
 * Renders the source camera into a low-resolution texture and shows it on a quad in front of this
 * object's own camera. A new pixel height is clamped, turned into a scale and passed to SetUp,
 * which prepares the camera, the quad's proportions and the texture in turn. Mirroring and zoom
 * are static, so every instance shares them, and they take effect through the quad's scale. Clicks
 * are traced back through the source camera, not through the quad.
 */
#include "Vesk.LD.Runtime/model/PixelCamera.h"

#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <cmath>

bool PixelCamera::isMirror = false;
float PixelCamera::ZoomScaleMod = 1.0f;

namespace {
// Exists for its registration, which puts the statics back; the values must match the initial ones
// above.
const bool kReset = engine::StaticReset::Register([] {
    PixelCamera::isMirror = false;
    PixelCamera::ZoomScaleMod = 1.0f;
});

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

void PixelCamera::Awake() {
    if (!pixelCamera)
        pixelCamera = GetComponent<engine::Camera>();
}

engine::Vector2Int PixelCamera::GetPixelResolution() const {
    const engine::Camera* display = displayCamera();
    if (!display)
        return {0, 0};
    int width = RoundHalfEven(PixelScale * static_cast<float>(display->pixelWidth()));
    // Keeps the width even. At a scale of 0.25, a display 1364 pixels wide gives 341, which
    // becomes 340.
    if (width % 2 != 0)
        width -= 1;
    return {width, PixelHeight};
}

void PixelCamera::SetPixelRes(float res) {
    PixelHeight = RoundHalfEven(res);
    OnPixelResolutionChanged();
}

void PixelCamera::SetPixelRes(int res) {
    PixelHeight = res;
    OnPixelResolutionChanged();
}

void PixelCamera::OnPixelResolutionChanged() {
    const engine::Camera* display = displayCamera();
    if (!display)
        return;
    const int screenHeight = display->pixelHeight();
    // The minimum is applied last, so it wins even on a display lower than MinPixelHeight.
    PixelHeight = std::max(MinPixelHeight, std::min(PixelHeight, screenHeight));
    // Must be updated before SetUp, because GetPixelResolution derives the texture width from it:
    // 180 on a display 720 high gives 0.25.
    PixelScale = static_cast<float>(PixelHeight) / static_cast<float>(screenHeight);
    SetUp();
}

void PixelCamera::SetUp() {
    // The steps below use sourceCamera without testing it again, so this check guards them all.
    if (!sourceCamera)
        return;
    if (!quad)
        CreateQuad();
    SetUpCamera();
    SetUpQuad();
    SetUpQuadRenderer();
}

void PixelCamera::CreateQuad() {
    // Made without a collider, so nothing is left to remove.
    engine::GameObject* made = engine::GameObject::Create(QUAD, transform());
    made->AddComponent<engine::MeshRenderer>();
    // For an unrotated camera this is one unit ahead, within the far plane of 2 that SetUpCamera
    // sets.
    made->transform()->SetLocalPosition(transform()->forward());
    quad = made;
}

void PixelCamera::SetUpCamera() {
    transform()->SetPosition({0, 0, -9999});
    if (!pixelCamera)
        pixelCamera = GetComponent<engine::Camera>();
    engine::Camera* own = pixelCamera.Get();
    if (!own)
        return;
    own->orthographic = true;
    // Makes the view one unit tall, so a quad of height 1 fills it and SetUpQuad only has to widen
    // the quad to the display's aspect.
    own->orthographicSize = 0.5f;
    own->farClipPlane = 2.0f;
    own->depth = sourceCamera->depth;
    own->rect = {0, 0, 1, 1};
    own->clearFlags = engine::CameraClearFlags::Nothing;
}

void PixelCamera::SetUpQuad() {
    engine::Camera* display = displayCamera();
    if (!display)
        return;
    display->rect = {0, 0, 1, 1};
    // Avoids dividing by a height of zero. Otherwise a 1920 by 1080 display gives a width of about
    // 1.78.
    if (display->pixelHeight() < 1)
        SetQuadLocalScale({1, 1, 1});
    else
        SetQuadLocalScale(
            {static_cast<float>(display->pixelWidth()) / static_cast<float>(display->pixelHeight()), 1, 1});
}

void PixelCamera::SetUpQuadRenderer() {
    const engine::Vector2Int size = GetPixelResolution();
    engine::MeshRenderer* renderer = nullptr;
    if (engine::GameObject* shown = quad.Get())
        renderer = shown->GetComponent<engine::MeshRenderer>();
    // The steps of a resolution tween mostly round to the size already made: that texture and its
    // material serve on, instead of a new pair every frame. What it holds is drawn over by the source
    // camera before the quad shows it.
    if (renTex && renTex->requestedWidth() == size.x && renTex->requestedHeight() == size.y &&
        sourceCamera->targetTexture == renTex &&
        (!renderer || (renderer->sharedMaterial() && renderer->sharedMaterial()->mainTexture() == renTex)))
        return;
    // The old texture is released before its replacement is made. The source camera and the quad's
    // material must then both be given the new one, or the quad would show a texture that is no
    // longer drawn to.
    if (renTex)
        renTex->Release();
    renTex = std::make_shared<engine::RenderTexture>(size.x, size.y, 16);
    // Point filtering keeps the enlarged pixels hard-edged instead of blending them.
    renTex->filterMode = engine::FilterMode::Point;
    renTex->name = PIXEL_RENDER_TEXTURE;
    sourceCamera->targetTexture = renTex;
    auto material = std::make_shared<engine::Material>(UNLIT_TEXTURE);
    material->SetMainTexture(renTex);
    if (renderer)
        renderer->SetSharedMaterial(material);
}

void PixelCamera::SetMirror(bool on) {
    if (on)
        TextNotification::Show("Pixel camera mirrored");
    // Only the flag changes here; the quad flips the next time SetQuadLocalScale runs, for
    // instance through SetUp.
    isMirror = on;
}

void PixelCamera::SetQuadLocalScale(engine::Vector3 scale) {
    engine::GameObject* shown = quad.Get();
    if (!shown)
        return;
    // The sign is set from the absolute value, so repeated calls do not flip the quad back and
    // forth.
    scale.x = isMirror ? -std::fabs(scale.x) : std::fabs(scale.x);
    shown->transform()->SetLocalScale(scale * ZoomScaleMod);
    // Stored with the mirror sign but without the zoom, which TweenLook multiplies in itself. A
    // mirrored width of 1.5 at zoom 1.3 is shown as -1.95 and stored as -1.5.
    quadOrgScale = scale;
}

engine::Vector3 PixelCamera::GetScreenClickPosition() const {
    return GetScreenClickPosition(engine::Input::mousePosition());
}

engine::Vector3 PixelCamera::GetScreenClickPosition(engine::Vector3 screen) const {
    const engine::Camera* display = displayCamera();
    const engine::Camera* source = sourceCamera.Get();
    if (!display || !source || display->pixelWidth() <= 0 || display->pixelHeight() <= 0)
        return {};
    // Turns display pixels into fractions of the display, so the low texture resolution does not
    // matter: x 480 of 1920 gives 0.25.
    const engine::Vector3 viewport{screen.x / static_cast<float>(display->pixelWidth()),
                                   screen.y / static_cast<float>(display->pixelHeight()), 0};
    return WorldGrid::GetGridPlaneInsertion(source->ViewportPointToRay(viewport));
}

void PixelCamera::TweenLook(engine::Vector3 lookOffset, float zoomScale) {
    engine::GameObject* shown = quad.Get();
    if (!shown)
        return;
    // The depth stays at 1, so the quad moves only sideways and up or down, within the clip range.
    engine::Tween& move = TweenExt::TweenLocalPos(shown->transform(), {lookOffset.x, lookOffset.y, 1}, 0.4f);
    move.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(move, quadPosTween);
    engine::Tween& zoom =
        TweenExt::TweenScale(shown->transform(), quadOrgScale * zoomScale * ZoomScaleMod, 0.4f);
    zoom.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(zoom, quadScaleTween);
}

void PixelCamera::ToggleZoom() {
    // The exact comparison works because 1.0f is assigned as the same literal; any other value
    // returns to 1.
    ZoomScaleMod = ZoomScaleMod == 1.0f ? 1.3f : 1.0f;
    TweenLook({0, 0, 0}, 1.0f);
}

void PixelCamera::OnEnable() {
    if (sourceCamera && renTex)
        sourceCamera->targetTexture = renTex;
}

void PixelCamera::OnDisable() {
    // Detaches only its own texture, so a target set by other code is left alone. renTex is kept
    // for OnEnable to attach again.
    if (sourceCamera && renTex && sourceCamera->targetTexture == renTex)
        sourceCamera->targetTexture = nullptr;
}
