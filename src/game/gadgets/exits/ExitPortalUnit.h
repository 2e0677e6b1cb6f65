#pragma once
// The editor unit of the exit portal: its target scene, and the opening state at play start (a wired
// portal starts closed and waits for its source).

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/exits/ExitPortal.h"

class ExitPortalUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TARGET_SCENE = "target scene";
    static constexpr const char* kTemplatePath = "Units/Exit Portal";

    engine::Ref<ExitPortal> exitPortal;

    ::TriggerTarget* TriggerTarget() override { return exitPortal.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void SetExitPortalTargetScene(const std::string& scene);
    void ResetState() override;
    void EnterPlayState() override;

    static void RegisterTemplate();
    // The scene a stored portal names, for the content check; none when it names none.
    static std::optional<std::string> NamedScene(const UnitData& record);
};
