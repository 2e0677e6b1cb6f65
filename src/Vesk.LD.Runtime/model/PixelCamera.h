#pragma once
// Renders the scene's camera into a small point-filtered texture and shows it enlarged with hard pixel
// edges on a quad before this object's own camera; offers a mirrored view, a look offset with zoom
// and the level point under a mouse click.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "tween/TweenID.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
} // namespace engine

class PixelCamera : public engine::Behaviour {
public:
    static constexpr const char* QUAD = "Quad";
    static constexpr const char* PIXEL_RENDER_TEXTURE = "Pixel render texture";
    static constexpr const char* UNLIT_TEXTURE = "Unlit/Texture";
    static constexpr int MinPixelHeight = 10;

    int PixelHeight = 324;
    float PixelScale = 0.5f;
    engine::Ref<engine::Camera> sourceCamera;
    engine::Ref<engine::GameObject> quad;
    std::shared_ptr<engine::RenderTexture> renTex;
    engine::Ref<engine::Camera> pixelCamera;
    static bool isMirror;
    engine::Vector3 quadOrgScale{1, 1, 1};
    TweenID quadPosTween;
    TweenID quadScaleTween;
    static float ZoomScaleMod;

    engine::Vector2Int PixelResolution() const { return GetPixelResolution(); }
    engine::Vector2Int GetPixelResolution() const;
    void SetPixelRes(float res);
    void SetPixelRes(int res);
    void OnPixelResolutionChanged();
    void SetUp();
    void SetMirror(bool on);
    void SetQuadLocalScale(engine::Vector3 scale);
    // The mouse position's world point on the grid plane; the second form maps any screen position.
    engine::Vector3 GetScreenClickPosition() const;
    engine::Vector3 GetScreenClickPosition(engine::Vector3 screen) const;
    void TweenLook(engine::Vector3 lookOffset, float zoomScale);
    void ToggleZoom();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateQuad();
    void SetUpCamera();
    void SetUpQuad();
    void SetUpQuadRenderer();
    // The camera that shows the quad on the screen; none until it is known.
    engine::Camera* displayCamera() const { return pixelCamera.Get(); }
};
