#pragma once
// The editor unit of the level tube: entrance or exit by its toggle; made part of a level scene of
// the main game, the tube starts itself on its first frame.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/exits/LevelEntranceTube.h"

class LevelEntranceTubeUnit : public Unit {
public:
    static constexpr const char* TOGGLE_IS_ENTRANCE = "is entrance";
    static constexpr const char* kTemplatePath = "Units/Level Entrance Tube";

    engine::Ref<LevelEntranceTube> entrance;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void EnterPlayState() override;
    void EnterContainerMode() override;

    static void RegisterTemplate();
    // Three blades round a hub under the spun fans' transform.
    static void AddBlades(engine::Transform& fans);
};
