#pragma once
// A trigger target that makes its virtual camera live while it is on, framed at the distance of the
// chosen camera preset; story flows find the camera by its object's name.

#include "Vesk.LD.Runtime/model/CameraBoundsSettings.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class VirtualCamera;
}

class FollowCamera : public TriggerTarget {
public:
    engine::Ref<engine::VirtualCamera> virtualCamera;
    std::shared_ptr<CameraBoundsSettings> boundsSettings;
    int camSettingIndex = 0;

    void Activate() override;
    void DeActivate() override;
    void Reset() override;
    // An index past the presets frames by preset 0, with a warning; the index is kept.
    void SetCamIndex(int index);

private:
    void Show(bool shown);
};
