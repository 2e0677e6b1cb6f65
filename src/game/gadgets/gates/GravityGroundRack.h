#pragma once
// A floor rack that shows a gravity switch's state: every tile below its root takes the first tile's
// material list with the state's material in one slot. On while its trigger state differs from
// `invertTrigger`.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

class GravityGroundRack : public TriggerTarget {
public:
    engine::Ref<engine::Transform> switchMatRoot;
    std::shared_ptr<engine::Material> activeMaterial;
    std::shared_ptr<engine::Material> inactiveMaterial;
    int matSlot = 1;
    bool invertTrigger = false;

    void Activate() override { SetActive(true); }
    void DeActivate() override { SetActive(false); }
    void Reset() override;
    void SetActive(bool state);
};
