#pragma once
// The editor's grid cursor: the hollow rectangle over the cells under the pointer (one cell, or the
// rectangle of what is placed, moved or resized), coloured by what the tools report, with a short
// fading trail when it jumps or changes size and four triangles that show where a dragged unit may
// go. Units and tools reach it through the class-wide operations, which do nothing without a cursor.

#include "Drumel.Common/GameEnums.h"
#include "Vesk.LD.Runtime/model/CursorMotionData.h"
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "tween/TweenID.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

// Drawn in the main camera's immediate-mode command before post-processing, over the level's picture.
class LdCursor : public engine::Behaviour {
public:
    static engine::Ref<LdCursor> instance;
    static constexpr float tweenTime = 0.16f;

    // Carries the placement triangles; takes the cursor's position and size.
    engine::Ref<engine::Transform> triangleNode;
    // Up, down, left, right.
    std::array<engine::Ref<engine::Transform>, 4> trianglePS;
    engine::Color borderNormalColor{1, 1, 1, 1};
    engine::Color borderAlertColor{1, 0.2f, 0.2f, 1};
    engine::Color borderValidColor{0.3f, 1, 0.4f, 1};
    engine::Color borderPickModeColor{1, 0.8f, 0.2f, 1};
    float borderThickness = 0.1f;
    bool dashed = false;

    float motionMinDist = 2;
    float motionSampleDist = 0.2f;
    int motionCacheMax = 1000;
    int motionDelayFrame = 3;
    float motionStartAlpha = 0.8f;

    engine::Color colorThisFrame{1, 1, 1, 1};
    engine::Vector3 posThisFrame;
    engine::Vector3 sizeThisFrame{1, 1, 0};
    engine::Color colorLastFrame{1, 1, 1, 1};
    engine::Vector3 posLastFrame;
    engine::Vector3 sizeLastFrame{1, 1, 0};
    float transformZ = 0;

    std::vector<CursorMotionData> motionDataList;
    int motionDrawCount = 0;
    float motionAlphaDelta = 0;

    bool isPlacementVisible = false;
    // Where each triangle's tweens are headed: its offset along its direction and its scale.
    std::array<float, 4> triangleOffset{-1, -1, -1, -1};
    std::array<float, 4> triangleScale{0, 0, 0, 0};

    // The state units read and set: the size in cells, the world centre, and this frame's border
    // report and hiding.
    engine::Vector2Int sizeInCells{1, 1};
    engine::Vector3 worldCentre;
    int64_t borderValidFrame = -1;
    bool borderValid = true;
    int64_t hiddenFrame = -1;

    // A rectangle given either way round draws as its normalised form.
    static void Select(const GridRect& rect);
    static void MoveUpdate();
    static void ResetSize();
    static void ResetBorderColor();
    static void SetBorderValid(bool valid);
    static void SetPickModeBorderColor();
    // Transparent until a colour is set again; the triangles go too.
    static void Hide();
    static void SetDash(bool on);
    static void SetPlacementVisible(bool visible);
    static void SetPlacement(Alignment alignment);

    // Equal sizes or positions (squared difference below 1e-10) start nothing.
    void SetSize(engine::Vector2Int size);
    void MoveTo(engine::Vector3 point);
    void TweenBorderColor(engine::Color color) { colorThisFrame = color; }
    void TweenTriangleOffsetV(float offset);
    void TweenTriangleOffsetH(float offset);
    void TweenTriangleScaleV(float scale);
    void TweenTriangleScaleH(float scale);
    void SaveLastFrameData();
    // Ages the trail and fills the gap of a jump; once per frame after every other update.
    void UpdateMotion();
    void InitMotionData();

    const TweenID& sizeTween() const { return triangleTween; }
    bool isBorderValidThisFrame() const;
    bool isHiddenThisFrame() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override { UpdateMotion(); }
    void OnDestroy() override;
    // One render of a camera: only the main camera's draw the cursor and its trail.
    void RenderCamera(engine::Camera& camera);
    // "editor cursor (X,Y) WxH normal|valid|invalid|pick|hidden": the start cell, the size in cells
    // and the border's colour.
    std::string TraceText() const;

private:
    void TweenTriangle(int index, float offset, float scale);

    TweenID triangleTween;
    std::array<TweenID, 4> triangleOffsetTween;
    std::array<TweenID, 4> triangleScaleTween;
    int callbackId_ = 0;
};
