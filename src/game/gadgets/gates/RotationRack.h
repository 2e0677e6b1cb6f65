#pragma once
// The rack beside a rotation gate: range bars as long as the bar's reach, range discs whose material
// shows which way the gate will turn next, and a lamp that lights while the gate stands turned, in
// the cat's colours when only the cat can switch it. Switched by its gate, never by a source.

#include "Vesk.LD.Runtime/model/MaterialThemeSettings.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/WireMatSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class GameObject;
class Renderer;
class Transform;
} // namespace engine

class RotationGate;

class RotationRackBar : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> headTF;
    engine::Ref<engine::Transform> bodyTF;
    float length = 1;

    void UpdateLength();
    void SetLength(float value);
};

class RotationRack : public TriggerTarget {
public:
    engine::Ref<RotationGate> mainGate;
    bool isClockwise = true;
    engine::Ref<RotationRackBar> rangeBar1, rangeBar2, rangeBar3, rangeBar4;
    engine::Ref<engine::GameObject> rangeDisc1, rangeDisc2;
    engine::Ref<engine::Renderer> rangeDiscMeshRenderer1, rangeDiscMeshRenderer2;
    int rangeDiscMatSlotIndex = 1;
    MaterialThemeSettings rangeDiscClockwiseMatSlot;
    MaterialThemeSettings rangeDiscCounterClockwiseMatSlot;
    engine::Ref<engine::Renderer> lightRenderer;
    std::shared_ptr<WireMatSettings> wireMatSettings;
    std::shared_ptr<engine::Material> offMat;
    std::shared_ptr<engine::Material> onMat;

    void Reset() override;
    void Activate() override;
    void DeActivate() override;

    void SetVisualByClockwise(bool clockwise);
    void SetRadius(float length);
    void SetIsTwoSides(bool twoSides);
    void UpdateMovingMat(bool active);
    void UpdateLightMat();

    // The bars, discs and lamp under `parent`, mirrored for counter-clockwise gates.
    static RotationRack* Build(engine::Transform& parent);

private:
    void SetLamp(const std::shared_ptr<engine::Material>& material);
};
