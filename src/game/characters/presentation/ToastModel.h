#pragma once
// One toast skin model: its renderers, the looks of the toast the player steers and of any other
// toast, the two blend-shape poses (0 the extrusion, 1 the jump; a value v is weight v × 100), the cat
// anchor it rides on and whether it hides the cat there. A skin change copies its state to the next.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Outline;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

class ToastModel : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> mainRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    std::shared_ptr<engine::Material> inControlMat;
    std::shared_ptr<engine::Material> outOfControlMat;
    int anchorIndex = 0;
    bool shouldHideKitty = false;
    std::function<void()> onLandCallback;
    engine::Vector3 spinAxis{0, 0, 1};
    bool inControl = true;
    float extrusionBlendShapeValue = 0;
    float jumpBlendShapeValue = 0;
    std::vector<engine::Ref<engine::Outline>> outlines;

    void SetInControl(bool state);
    void SetExtrusionBlendShape(float value);
    void SetJumpBlendShape(float value);
    void OnLand();
    void CopyDataToNewModel(ToastModel* model) const;
    // Re-parents keeping the local position, rotation and scale.
    void AttachTo(engine::Transform* parent);
    // The mesh and skinned-mesh renderers below each of the model's outlines join its list.
    void AddOutlines();
    // Takes the object's own renderer and skinned mesh, and the shared material as the in-control look.
    void FindRenderers();
};
