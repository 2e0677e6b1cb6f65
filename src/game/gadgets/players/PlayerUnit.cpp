/*
 * Places the cat and the toast under their level units and takes them through editing, play and
 * respawn. Toggles come in through `SetToggleStateData`, which stores them, and `OnToggleState`,
 * which brings the character in line. Both kinds of reset put the character back under its unit,
 * then reset and disable it; a respawn reset may then move it to a checkpoint. The order matters
 * throughout, because disabling a character returns it to its saved transform, which `ResetMainTF`
 * has to write first.
 */
#include "game/gadgets/players/PlayerUnit.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"

namespace {

// The on-screen control schemes the cat's state asks for.
constexpr int kSchemeKittyOnly = 1;
constexpr int kSchemeAssemble = 3;
constexpr int kSchemeDisassemble = 4;

// The character of a player unit's template, under the unit at local zero; null when the
// character's file is missing (then the unit places nothing).
template <typename T>
T* AddCharacter(engine::GameObject& unit, const char* path) {
    engine::GameObject* character = PlayerUnit::AddCharacterObject(unit, path);
    return character ? character->GetComponent<T>() : nullptr;
}

} // namespace

// One map serves every caller, made on the first call, and is handed out by reference so that
// entries can be added from outside.
std::map<std::string, std::string, std::less<>>& PlayerUnit::CharacterVariants() {
    static std::map<std::string, std::string, std::less<>> variants;
    return variants;
}

engine::GameObject* PlayerUnit::AddCharacterObject(engine::GameObject& unit, const char* shipped) {
    const auto& variants = CharacterVariants();
    // `std::less<>` in the map's type lets the search take a `string_view` without building a
    // `std::string`.
    const auto variant = variants.find(std::string_view(shipped));
    // The pointer borrows the map's own string, so that entry must stay unchanged until this call
    // is done with `path`.
    const char* path = variant == variants.end() ? shipped : variant->second.c_str();
    std::shared_ptr<engine::Template> source = engine::Template::Load(path);
    if (!source) {
        // The warning names the path that was tried, which is the variant's when there is one.
        engine::Log::Warning("The player unit \"{}\" has no character \"{}\"", unit.name, path);
        return nullptr;
    }
    engine::GameObject* character = engine::Instantiate(*source, unit.transform());
    character->transform()->SetLocalPosition({0, 0, 0});
    return character;
}

bool PlayerUnit::InAuthoringLoad() {
    // In this mode the `ResetState` of the cat, toast and copy cat units returns at once and
    // leaves the character as it is.
    return GameLauncher::GameMode == GameMode::UeLoadLevel;
}

void PlayerUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // Index 1 means right; any other index means left.
    if (key == SPAWN_DIRECTION)
        targetFacingRight = toggleIndex == 1;
}

void PlayerUnit::ResetState() {
    ResetMainTF();
}

void PlayerUnit::ResetMainTF() {
    engine::Transform* root = mainTF.Get();
    if (!root)
        return;
    root->SetParent(transform(), false);
    // The local pose is cleared after the re-parenting, because the same local values mean another
    // place under another parent.
    root->SetLocalPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
    // The character's own disable puts it back where it was saved: that is here, under the unit.
    if (ZuriCharacter* character = mainCharacter())
        character->SaveTransform();
}

void PlayerUnit::CheckFlipCharacter(ZuriCharacter* character) const {
    if (!character)
        return;
    // A character that already faces the right way still gets `UpdateFlip`, whereas
    // `SetFlipCharacter` leaves such a character alone.
    if (targetFacingRight == character->IsFacingRight)
        character->UpdateFlip();
    else
        character->InstantFlip();
}

void PlayerUnit::SetFlipCharacter(ZuriCharacter* character, bool isRight) {
    if (character && character->IsFacingRight != isRight)
        character->InstantFlip();
}

// ---- the cat ----

ZuriCharacter* PlayerZuriUnit::mainCharacter() const {
    return playerZuri.Get();
}

void PlayerZuriUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    PlayerUnit::SetToggleStateData(key, toggleIndex);
    PlayerZuri* cat = playerZuri.Get();
    if (key == ZURI_ASSEMBLED) {
        // The state is kept even without a cat, for later resets to use. Only 1 counts as
        // assembled, so both 0 and 2 clear the cat's flag.
        assembleState = toggleIndex;
        if (cat)
            cat->IsAssembled = toggleIndex == 1;
    } else if (key == MAIN_TOAST_UNIQUE && cat) {
        cat->IsMainToastUnique = toggleIndex == 1;
    }
    // "swap pos ability" and "carry durezo alone" stay stored until the cat has those abilities.
}

void PlayerZuriUnit::OnToggleState(const std::string& key, int toggleIndex) {
    PlayerZuri* cat = playerZuri.Get();
    if (!cat)
        return;
    if (key == SPAWN_DIRECTION) {
        CheckFlipCharacter(cat);
    } else if (key == ZURI_ASSEMBLED) {
        cat->InitAssembleState(toggleIndex);
        // The event carries the cat's own flag, read after `InitAssembleState`, and not the raw
        // index.
        GameUtil::Dispatch(this, LDEvent::TogglePlayerAssemble, cat->IsAssembled);
    }
}

void PlayerZuriUnit::ValidateRawData() {
    // The cat alone with a hidden toast is a runtime state, never a stored start.
    if (!unitData.intDict)
        return;
    auto found = unitData.intDict->find(ZURI_ASSEMBLED);
    // Only a stored 2 is rewritten, to 0. The values 0 and 1 stay, and a missing key is not added.
    if (found != unitData.intDict->end() && found->second == 2)
        found->second = 0;
}

void PlayerZuriUnit::EnterPlayState() {
    if (PlayerZuri* cat = playerZuri.Get())
        cat->Respawn();
}

void PlayerZuriUnit::ResetState() {
    if (InAuthoringLoad())
        return;
    ResetMainTF();
    ResetByAssembleState(assembleState);
    if (PlayerZuri* cat = playerZuri.Get()) {
        cat->ResetSFX();
        // Forgetting the checkpoint makes the next respawn start from the unit again; a respawn
        // reset keeps it.
        cat->CheckPoint = nullptr;
    }
}

void PlayerZuriUnit::ResetByAssembleState(int state) {
    PlayerZuri* cat = playerZuri.Get();
    if (!cat)
        return;
    // The unit's recorded toast goes back first, so the reset and the assemble step below work
    // with that one. The facing comes last and is the stored spawn direction.
    cat->playerToast = originPlayerToast;
    cat->Reset();
    cat->InitAssembleState(state);
    cat->Disable();
    CheckFlipCharacter(cat);
}

void PlayerZuriUnit::ResetRespawnState() {
    if (dontResetOnRespawn)
        return;
    ResetMainTF();
    PlayerZuri* cat = playerZuri.Get();
    if (!cat)
        return;
    if (engine::platformer::BodyController* body = cat->controller())
        body->ResetColliderSize();
    // A checkpoint decides state, facing and place. Without one, the unit's stored start does.
    if (cat->HaveCheckPoint()) {
        UpdateByCheckPoint();
    } else {
        ResetByAssembleState(assembleState);
        UpdateTouchControlSchemeByState(assembleState);
    }
    // Sent after both branches, so listeners get the state that was really chosen: a cat stored as
    // 0 that respawns at a cat checkpoint has been set up with 1.
    GameUtil::Dispatch(this, GameEvent::PlayerSetAssembleState, cat->IsAssembled);
}

void PlayerZuriUnit::UpdateByCheckPoint() {
    PlayerZuri* cat = playerZuri.Get();
    if (!cat || !cat->CheckPoint)
        return;
    const PlayerCheckPoint* point = cat->CheckPoint.Get();
    // A checkpoint gives state 1 or 0, never the cat alone with a hidden toast.
    const int state = point->IsZuri() ? 1 : 0;
    // This step disables the cat, which takes it back to the unit, and sets the stored facing. The
    // checkpoint's facing and position must therefore follow it, or they would be lost.
    ResetByAssembleState(state);
    SetFlipCharacter(cat, point->IsFacingRight);
    if (engine::Transform* root = mainTF.Get())
        root->SetPosition(point->transform()->position());
    UpdateTouchControlSchemeByState(state);
}

void PlayerZuriUnit::UpdateTouchControlSchemeByState(int state) {
    if (!enableTouchSchemeCheck)
        return;
    // State 2 asks for the cat-only scheme and 1 for the assembled one; every other value falls to
    // the disassembled one.
    const int scheme = state == 2 ? kSchemeKittyOnly : state == 1 ? kSchemeAssemble : kSchemeDisassemble;
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, scheme);
}

void PlayerZuriUnit::RegisterTemplate() {
    engine::Template::Register("Units/PlayerKitty", "PlayerKitty", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PlayerZuriUnit>();
        unit->type = UnitType::PlayerKitty;
        // Without the character the unit is still created, with both references empty, and its
        // methods pass over the cat.
        if (PlayerZuri* cat = AddCharacter<PlayerZuri>(object, "Characters/Cat")) {
            unit->playerZuri = cat;
            unit->mainTF = cat->transform();
        }
    });
}

// ---- the toast ----

ZuriCharacter* PlayerToastUnit::mainCharacter() const {
    return playerToast.Get();
}

void PlayerToastUnit::Start() {
    if (PlayerToast* toast = playerToast.Get()) {
        GameUtil::Dispatch(this, GameEvent::ToastContainerRegister, toast);
        // The flag pairs the two events: `OnDestroy` unregisters only if a toast was registered
        // here.
        registered_ = true;
    }
}

void PlayerToastUnit::OnDestroy() {
    if (registered_)
        GameUtil::Dispatch(this, GameEvent::ToastContainerUnregister, playerToast.Get());
    registered_ = false;
}

void PlayerToastUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    PlayerUnit::SetToggleStateData(key, toggleIndex);
    if (key != HIDE_IN_SCENE)
        return;
    // The key says hide while the field says show, so index 0 sets it to true.
    if (PlayerToast* toast = playerToast.Get())
        toast->initShowInScene = toggleIndex == 0;
    UpdateCrossMarkVisible();
}

void PlayerToastUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == SPAWN_DIRECTION)
        CheckFlipCharacter(playerToast.Get());
}

void PlayerToastUnit::UpdateCrossMarkVisible() {
    engine::GameObject* mark = crossMark.Get();
    const PlayerToast* toast = playerToast.Get();
    // The mark shows when the toast is invisible now or is set to start hidden; either is enough.
    if (mark && toast)
        mark->SetActive(!toast->isVisible || !toast->initShowInScene);
}

void PlayerToastUnit::EnterPlayState() {
    if (PlayerToast* toast = playerToast.Get()) {
        // A toast set to start hidden is made invisible and gets neither a respawn nor control
        // here. One set to show but currently invisible gets control without a respawn.
        if (toast->initShowInScene) {
            if (toast->isVisible)
                toast->Respawn();
            toast->SetInControl(true);
        } else {
            toast->SetVisible(false);
        }
    }
    // The mark is put away in play whatever the toast's setting.
    if (engine::GameObject* mark = crossMark.Get())
        mark->SetActive(false);
}

void PlayerToastUnit::ResetState() {
    if (InAuthoringLoad())
        return;
    ResetMainTF();
    UpdateCrossMarkVisible();
    PlayerToast* toast = playerToast.Get();
    if (!toast)
        return;
    toast->Reset();
    toast->SetInControl(true);
    toast->Disable();
    CheckFlipCharacter(toast);
    // As with the cat, the next respawn then starts from the unit.
    toast->CheckPoint = nullptr;
}

void PlayerToastUnit::ResetRespawnState() {
    if (dontResetOnRespawn)
        return;
    ResetMainTF();
    if (PlayerToast* toast = playerToast.Get()) {
        toast->Reset();
        toast->SetInControl(true);
        toast->Disable();
    }
    // This has to come after `Disable`, which would take the toast back to the unit. With no
    // checkpoint it does nothing and the toast stays there.
    UpdateByCheckPoint();
}

// Only the position is taken from the checkpoint; unlike the cat, the toast doesn't take its
// facing.
void PlayerToastUnit::UpdateByCheckPoint() {
    const PlayerToast* toast = playerToast.Get();
    engine::Transform* root = mainTF.Get();
    if (toast && toast->CheckPoint && root)
        root->SetPosition(toast->CheckPoint->transform()->position());
}

void PlayerToastUnit::RegisterTemplate() {
    engine::Template::Register("Units/PlayerToast", "PlayerToast", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PlayerToastUnit>();
        unit->type = UnitType::PlayerToast;
        // As with the cat, a missing character leaves a unit whose references are empty.
        if (PlayerToast* toast = AddCharacter<PlayerToast>(object, "Characters/Toast")) {
            unit->playerToast = toast;
            unit->mainTF = toast->transform();
        }
    });
}
