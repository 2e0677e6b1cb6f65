#pragma once
// The editor unit of the toast clone's checkpoint; not a trigger target.

#include "Vesk.LD.Runtime/model/ToastPlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class ToastCloneCheckPointUnit : public Unit {
public:
    static constexpr const char* TOGGLE_SPAWN_DIRECTION = "spawn direction";
    static constexpr const char* kTemplatePath = "Units/Toast Clone Check Point";

    engine::Ref<ToastPlayerCheckPoint> checkPoint;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;

    static void RegisterTemplate();
};
