#pragma once
// The level units of the characters: each keeps its character's start settings and puts the
// character back under itself between edit and play, at level start and after a death. The
// characters are never created by the level loader; a stored record is copied into the scene's unit.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/Object.h"

#include <map>
#include <string>

class PlayerToast;
class PlayerZuri;
class ZuriCharacter;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

class PlayerUnit : public Unit {
public:
    static constexpr const char* SPAWN_DIRECTION = "spawn direction";

    // The character's root object that the unit places.
    engine::Ref<engine::Transform> mainTF;
    bool targetFacingRight = true;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;

    void ResetMainTF();
    void CheckFlipCharacter(ZuriCharacter* character) const;
    static void SetFlipCharacter(ZuriCharacter* character, bool isRight);
    // The registry starts player units, not the container.
    void EnterContainerMode() override {}

    // The character of a player unit's template, under the unit at local zero; null when the
    // character's file is missing (then the unit places nothing).
    static engine::GameObject* AddCharacterObject(engine::GameObject& unit, const char* path);
    // Character templates made in place of others ("Characters/Cat" → "Characters/Cat Pipes") while a
    // scene's units are made; a scene that needs its own set-up of a character names a variant file.
    static std::map<std::string, std::string, std::less<>>& CharacterVariants();

protected:
    virtual ZuriCharacter* mainCharacter() const { return nullptr; }
    // While a level is being loaded for authoring the stored state must not be reset.
    static bool InAuthoringLoad();
};

class PlayerZuriUnit : public PlayerUnit {
public:
    static constexpr const char* ZURI_ASSEMBLED = "zuri assembled";
    static constexpr const char* SWAP_POS_ABILITY = "swap pos ability";
    static constexpr const char* CARRY_DUREZO_ALONE = "carry durezo alone";
    static constexpr const char* MAIN_TOAST_UNIQUE = "main toast unique";

    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<PlayerToast> originPlayerToast;
    int assembleState = 0;
    bool enableTouchSchemeCheck = true;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void ValidateRawData() override;
    void EnterPlayState() override;
    void ResetState() override;
    void ResetRespawnState() override;

    void ResetByAssembleState(int state);
    void UpdateByCheckPoint();
    void UpdateTouchControlSchemeByState(int state);
    void UpdateTouchControlSchemeByState() { UpdateTouchControlSchemeByState(assembleState); }

    static void RegisterTemplate();

protected:
    ZuriCharacter* mainCharacter() const override;
};

class PlayerToastUnit : public PlayerUnit {
public:
    static constexpr const char* HIDE_IN_SCENE = "hide in scene";

    engine::Ref<PlayerToast> playerToast;
    // Shown in the editor when the toast does not start in the scene.
    engine::Ref<engine::GameObject> crossMark;

    void Start() override;
    void OnDestroy() override;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;
    void ResetRespawnState() override;

    void UpdateCrossMarkVisible();
    void UpdateByCheckPoint();

    static void RegisterTemplate();

protected:
    ZuriCharacter* mainCharacter() const override;

private:
    bool registered_ = false;
};
