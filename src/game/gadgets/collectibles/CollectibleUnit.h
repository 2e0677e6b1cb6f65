#pragma once
// The level unit of a collectible: counted by the level's flow when the level is left, untaken by
// every respawn reset, its contact off while the level is edited.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/ICollectibleUnit.h"

class Collectible;

class CollectibleUnit : public Unit, public ICollectibleUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Collectible";

    engine::Ref<Collectible> collectible;
    // Shown in level scenes of the main game.
    bool enableInContainer = true;

    bool IsCollected() const override;

    void Start() override;
    void ResetState() override;
    void EnterPlayState() override;
    void ResetRespawnState() override;

    static void RegisterTemplate();
};
