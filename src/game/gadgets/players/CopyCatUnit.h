#pragma once
// The level unit of a copy cat: a cat the player does not control that follows the toast. It keeps
// the copy cat's spawn marker, action emoji and follow distance settings, starts it on its first
// frame in a level scene and puts it back, still, under itself in edit mode.

#include "game/gadgets/players/PlayerUnit.h"

class CopyCatAnimation;
class KittyCharacterFollowTarget;

class CopyCatUnit : public PlayerUnit {
public:
    static constexpr const char* TOGGLE_SHOW_SPAWN_POS = "show spawn pos";
    static constexpr const char* TOGGLE_SHOW_ACTION_EMOJI = "show action emoji";
    static constexpr const char* TOGGLE_USE_SHORTER_DISTANCE = "use shorter distance";

    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<engine::GameObject> spawnVisual;
    engine::Ref<CopyCatAnimation> copyCatAnimation;
    engine::Ref<KittyCharacterFollowTarget> kittyCharacterFollowTarget;
    // Stored settings the game does not read.
    float gameplayFollowMaxDistance = 50;
    float performanceFollowMaxDistance = 90;
    float shorterFollowMaxDistance = 50;
    bool useShorterDistance = false;

    void Start() override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;
    void EnterPreviewState() override { ResetState(); }

    static void RegisterTemplate();

protected:
    ZuriCharacter* mainCharacter() const override;
};
