#pragma once
// The level unit of a toast sensor: sized to its cells, it stores the sensor's on-time as its one
// vector entry (t, t, t) and under "sensor time", and is both a source for its targets and a target
// of its own.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class ToastSensor;
namespace engine::phys2d {
class BoxCollider2D;
}

class ToastSensorUnit : public Unit, public ITriggerSourceUnit, public ITriggerTargetUnit {
public:
    static constexpr const char* SENSOR_TIME = "sensor time";

    engine::Ref<ToastSensor> toastSensor;
    engine::Ref<::TriggerTarget> triggerTarget;
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider2D;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    ::TriggerTarget* TriggerTarget() override;
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void InitVector3Data(UnitData& record) override;
    void ValidateRawData() override;
    void LoadVector3Data() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void UpdateVisual() override;
    void ResetState() override;
    void SetTime(float t);

    static void RegisterTemplate();

private:
    void WriteTimeEntry();
    float templateTime_ = 0;
    bool templateTimeTaken_ = false;
};
