#pragma once
// The editor unit of the exit portal: its target scene, and the opening state at play start (a wired
// portal starts closed and waits for its source).

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/render/Renderer.h"
#include "game/gadgets/exits/ExitPortal.h"

#include <vector>

// The cross of a closed portal: drawn while the portal beside it is scaled below half, so that it
// also shows while a wired portal is closed by its source and leaves as the portal opens.
class PortalClosedMark : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> portal;
    std::vector<engine::Ref<engine::Renderer>> looks;

    void LateUpdate() override;
};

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
    // The portal named `name` under `root`: its spinning rings in the two colours with its trigger,
    // and beside it the cross shown while it is closed.
    static ExitPortal* BuildPortal(engine::GameObject& root, const char* name, engine::Color outer,
                                   engine::Color inner);
    // Rings about the spin axis and a core, under the portal's spinning visual.
    static void AddRings(engine::Transform& visual, engine::Color outer, engine::Color inner);
    // Two crossed bars under `closed`, in front of `portal`, drawn while it is closed.
    static void AddCross(engine::Transform& closed, engine::Transform& portal, engine::Color color);
    // The scene a stored portal names, for the content check; none when it names none.
    static std::optional<std::string> NamedScene(const UnitData& record);
};
