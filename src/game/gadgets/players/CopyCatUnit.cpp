/*
 * Carries a copy cat's stored settings to its character and moves it between editing and play.
 * `SetToggleStateData` keeps or applies each setting, `Start` uses them once when a level is
 * played and hands over to `EnterPlayState`, and `ResetState` brings the cat back under the unit
 * and disables it. The references are filled by the template and stay empty when the character
 * can't be loaded, so the methods check them before use.
 */
#include "game/gadgets/players/CopyCatUnit.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/presentation/CopyCatAnimation.h"

namespace {
// One length serves both the sound effects and the emoji after a respawn.
constexpr float kMuteSeconds = 1;
} // namespace

ZuriCharacter* CopyCatUnit::mainCharacter() const {
    return playerZuri.Get();
}

void CopyCatUnit::Start() {
    if (GameLauncher::GameMode != GameMode::PlayLevel)
        return;
    // With the setting off, the follow component keeps the distance it already has.
    if (useShorterDistance)
        if (KittyCharacterFollowTarget* follow = kittyCharacterFollowTarget.Get())
            follow->FollowMaxDistance = shorterFollowMaxDistance;
    EnterPlayState();
}

void CopyCatUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    PlayerUnit::SetToggleStateData(key, toggleIndex);
    if (key == TOGGLE_SHOW_SPAWN_POS) {
        if (engine::GameObject* marker = spawnVisual.Get())
            marker->SetActive(toggleIndex == 1);
    } else if (key == TOGGLE_SHOW_ACTION_EMOJI) {
        if (CopyCatAnimation* look = copyCatAnimation.Get())
            look->showActionEmoji = toggleIndex == 1;
    } else if (key == TOGGLE_USE_SHORTER_DISTANCE) {
        // This is only stored. `Start` reads it, so a change made after that doesn't reach the
        // follow component.
        useShorterDistance = toggleIndex == 1;
    }
}

// The flip works from the stored `targetFacingRight` and not from the index, so
// `SetToggleStateData` must have handled the same key first.
void CopyCatUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == SPAWN_DIRECTION)
        CheckFlipCharacter(playerZuri.Get());
}

void CopyCatUnit::EnterPlayState() {
    PlayerZuri* cat = playerZuri.Get();
    if (!cat)
        return;
    cat->Respawn();
    if (PlayerZuriState* state = cat->ZuriState())
        state->MuteSFXForAWhile(kMuteSeconds);
    // There is nothing to mute when the action emoji are switched off.
    if (CopyCatAnimation* look = copyCatAnimation.Get(); look && look->showActionEmoji)
        look->MuteEmojiForAWhile(kMuteSeconds);
}

void CopyCatUnit::ResetState() {
    if (InAuthoringLoad())
        return;
    // The base call puts the cat under the unit and saves that place. It has to come before
    // `Disable`, which returns a character to where it was saved.
    PlayerUnit::ResetState();
    PlayerZuri* cat = playerZuri.Get();
    if (!cat)
        return;
    cat->gameObject()->SetActive(true);
    cat->Reset();
    cat->Disable();
    if (CopyCatAnimation* look = copyCatAnimation.Get())
        look->TriggerStopWalking();
    cat->transform()->SetLocalPosition({0, 0, 0});
}

void CopyCatUnit::RegisterTemplate() {
    engine::Template::Register("Units/CopyCat", "CopyCat", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CopyCatUnit>();
        unit->type = UnitType::CopyCat;
        engine::GameObject* marker = engine::GameObject::Create("Spawn Visual", object.transform());
        auto* outline = marker->AddComponent<engine::Rectangle>();
        outline->hollow = true;
        outline->thickness = 0.05f;
        outline->width = 1;
        outline->height = 1;
        outline->color = engine::Color(0.6f, 0.6f, 0.95f, 1);
        // The marker starts hidden to agree with the default of 0 for its toggle below.
        marker->SetActive(false);
        unit->spawnVisual = marker;
        if (engine::GameObject* character = AddCharacterObject(object, "Characters/Copy Cat")) {
            unit->playerZuri = character->GetComponent<PlayerZuri>();
            unit->mainTF = character->transform();
            auto* look = character->GetComponent<CopyCatAnimation>();
            // A character that already carries the animation component keeps it, so a second one
            // is added to none.
            unit->copyCatAnimation = look ? look : character->AddComponent<CopyCatAnimation>();
            if (PlayerZuri* cat = unit->playerZuri.Get())
                unit->kittyCharacterFollowTarget =
                    cat->GetComponentInChildren<KittyCharacterFollowTarget>(true);
        }
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{SPAWN_DIRECTION, "Facing", {"Left", "Right"}},
                                            {TOGGLE_SHOW_SPAWN_POS, "Spawn Mark", {"Hide", "Show"}},
                                            {TOGGLE_SHOW_ACTION_EMOJI, "Action Emoji", {"Off", "On"}},
                                            {TOGGLE_USE_SHORTER_DISTANCE, "Shorter Follow", {"Off", "On"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // By these defaults the cat faces right, its mark is hidden, its emoji are on and the
        // shorter follow is off.
        unit->defaultData->dataEntries = {{SPAWN_DIRECTION, 1},
                                          {TOGGLE_SHOW_SPAWN_POS, 0},
                                          {TOGGLE_SHOW_ACTION_EMOJI, 1},
                                          {TOGGLE_USE_SHORTER_DISTANCE, 0}};
    });
}
