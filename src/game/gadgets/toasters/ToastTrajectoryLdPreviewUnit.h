#pragma once
// The level unit of the one-arc jump preview (an editor tool); "facing right" 1 jumps right. It hides
// in play.

#include "Vesk.LD.Runtime/model/Unit.h"

class ToastTrajectoryLdPreview;

class ToastTrajectoryLdPreviewUnit : public Unit {
public:
    static constexpr const char* FACING_RIGHT = "facing right";

    engine::Ref<ToastTrajectoryLdPreview> preview;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;
    void QuickToggle() override { Unit::QuickToggleDirection(FACING_RIGHT); }

    static void RegisterTemplate();
};
