#pragma once
// The level unit of a follow camera: its camera preset, the name story flows find its camera by, and
// a marker shown only in edit.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/gates/FollowCamera.h"

class FollowCameraUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_CAMERA_SETTING = "camera setting";
    static constexpr const char* CAMERA_NAME = "camera name";
    static constexpr const char* kTemplatePath = "Units/FollowCamera";

    engine::Ref<FollowCamera> followCamera;
    engine::Ref<engine::GameObject> visualTF;

    ::TriggerTarget* TriggerTarget() override { return followCamera.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterContainerMode() override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();
};
