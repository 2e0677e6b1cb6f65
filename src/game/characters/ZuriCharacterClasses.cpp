/*
 * Fills the character component registry with the game's own classes, binding each type to the
 * string by which a character file can ask for it. One static function makes the calls one after
 * another and then hands over to SkinModels for the registrations kept there. The template
 * argument is checked by the compiler but the string is not, so a mistyped string builds without
 * complaint and only shows when a file names the class. Each string spells its type's name
 * exactly; renaming a class therefore means either keeping the old string or changing the
 * character files with it.
 */
#include "game/characters/ZuriCharacterClasses.h"

#include "engine/platformer/CharacterComponentRegistry.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterCrushDetection.h"
#include "game/characters/ZuriCharacterDeadlyDetection.h"
#include "game/characters/ZuriCharacterFriction.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/characters/ZuriCharacterLevelBounds.h"
#include "game/characters/ZuriCharacterSlowMovement.h"
#include "game/characters/ZuriCharacterWallDeathDetection.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/KittyCharacterBounce.h"
#include "game/characters/abilities/KittyCharacterCarry.h"
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"
#include "game/characters/abilities/KittyCharacterEatToast.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/KittyCharacterFreeMove.h"
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/KittyCharacterStickToButter.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/characters/abilities/ToastCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterStickToButter.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/characters/abilities/ZuriCharacterPush.h"
#include "game/characters/abilities/ZuriCharacterSpinAttack.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"
#include "game/characters/abilities/ZuriCharacterWallClimb.h"
#include "game/characters/abilities/ZuriCharacterWallClimbFollow.h"
#include "game/characters/abilities/ZuriCharacterWallClinging.h"
#include "game/characters/presentation/CopyCatAnimation.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/services/ZuriSFX.h"

// Keeps no state of its own: the whole effect lands in the registry and in what SkinModels
// registers. A new ability needs both its header above and a call here before a character file can
// name it.
void ZuriCharacterClasses::Register() {
    using engine::platformer::CharacterComponentRegistry;
    // Characters and their controllers.
    CharacterComponentRegistry::Register<PlayerZuri>("PlayerZuri");
    // ZuriCharacterGravity tells the two characters apart by casting to PlayerZuri or PlayerToast,
    // so the class a file picks also decides which zone, sound and flip rules apply to it.
    CharacterComponentRegistry::Register<PlayerToast>("PlayerToast");
    // Controllers go through the same call as characters and abilities, so the registry entry
    // itself does not mark them as a different kind of component.
    CharacterComponentRegistry::Register<KittyController>("KittyController");
    CharacterComponentRegistry::Register<ToastController>("ToastController");
    // Shared abilities and components.
    CharacterComponentRegistry::Register<ZuriCharacterGravity>("ZuriCharacterGravity");
    // Naming this in a file does not yet confine a character: the box has to be set by a later
    // SetLevelBounds call with a room.
    CharacterComponentRegistry::Register<ZuriCharacterLevelBounds>("ZuriCharacterLevelBounds");
    CharacterComponentRegistry::Register<ZuriCharacterCrushDetection>("ZuriCharacterCrushDetection");
    // Works only on a ZuriCharacter whose controller is a ZuriBodyController; with anything else
    // its casts give null and it does nothing.
    CharacterComponentRegistry::Register<ZuriCharacterDeadlyDetection>("ZuriCharacterDeadlyDetection");
    CharacterComponentRegistry::Register<ZuriCharacterWallDeathDetection>("ZuriCharacterWallDeathDetection");
    CharacterComponentRegistry::Register<ZuriCharacterHorizontalMovement>("ZuriCharacterHorizontalMovement");
    // Acts through another ability: it looks up the framework's CharacterHorizontalMovement on the
    // same character and scales its speed, so it has no effect on a character without one.
    CharacterComponentRegistry::Register<ZuriCharacterSlowMovement>("ZuriCharacterSlowMovement");
    // Divides by 1.1 unless the file gives its own friction, so adding the bare component already
    // damps a character.
    CharacterComponentRegistry::Register<ZuriCharacterFriction>("ZuriCharacterFriction");
    // Holds sound events rather than movement rules; the gravity ability takes its zone sound from
    // the sfx that the cat or the toast refers to.
    CharacterComponentRegistry::Register<ZuriSFX>("ZuriSFX");
    // The cat's abilities.
    CharacterComponentRegistry::Register<ZuriAbilitySwap>("ZuriAbilitySwap");
    CharacterComponentRegistry::Register<KittyCharacterSwapPos>("KittyCharacterSwapPos");
    CharacterComponentRegistry::Register<ZuriCharacterCarryCopyCat>("ZuriCharacterCarryCopyCat");
    CharacterComponentRegistry::Register<KittyCharacterCarry>("KittyCharacterCarry");
    CharacterComponentRegistry::Register<KittyCharacterEnterTube>("KittyCharacterEnterTube");
    CharacterComponentRegistry::Register<KittyCharacterMeow>("KittyCharacterMeow");
    CharacterComponentRegistry::Register<ZuriCharacterWallClimb>("ZuriCharacterWallClimb");
    CharacterComponentRegistry::Register<ZuriCharacterWallClimbFollow>("ZuriCharacterWallClimbFollow");
    CharacterComponentRegistry::Register<ZuriCharacterSwim>("ZuriCharacterSwim");
    CharacterComponentRegistry::Register<ZuriCharacterPush>("ZuriCharacterPush");
    CharacterComponentRegistry::Register<KittyCharacterBounce>("KittyCharacterBounce");
    // The spelling of this name is shared by the class, its header and the string, so a character
    // file must use it exactly as it stands.
    CharacterComponentRegistry::Register<KittyCharacterDanglingGrabing>("KittyCharacterDanglingGrabing");
    CharacterComponentRegistry::Register<KittyCharacterEatToast>("KittyCharacterEatToast");
    CharacterComponentRegistry::Register<KittyCharacterFollowTarget>("KittyCharacterFollowTarget");
    CharacterComponentRegistry::Register<ZuriCharacterFloat>("ZuriCharacterFloat");
    // The toast's abilities.
    CharacterComponentRegistry::Register<ToastCharacterFlipJump>("ToastCharacterFlipJump");
    // The line drawer and the preview ability have separate entries, so each is named in a file by
    // its own string.
    CharacterComponentRegistry::Register<FlipJumpPreviewLineDrawer>("FlipJumpPreviewLineDrawer");
    CharacterComponentRegistry::Register<ToastCharacterFlipJumpPreview>("ToastCharacterFlipJumpPreview");
    CharacterComponentRegistry::Register<ToastCharacterSpeedlaunch>("ToastCharacterSpeedlaunch");
    // The call says nothing about which character may use a class, so the headings in this
    // function are only grouping and a cat ability can sit among the toast's.
    CharacterComponentRegistry::Register<KittyCharacterSpeedlaunch>("KittyCharacterSpeedlaunch");
    CharacterComponentRegistry::Register<KittyCharacterStickToButter>("KittyCharacterStickToButter");
    CharacterComponentRegistry::Register<ToastCharacterFreeMove>("ToastCharacterFreeMove");
    CharacterComponentRegistry::Register<KittyCharacterFreeMove>("KittyCharacterFreeMove");
    CharacterComponentRegistry::Register<ToastCharacterStickToButter>("ToastCharacterStickToButter");
    CharacterComponentRegistry::Register<ZuriCharacterWallClinging>("ZuriCharacterWallClinging");
    CharacterComponentRegistry::Register<ZuriCharacterSpinAttack>("ZuriCharacterSpinAttack");
    // The characters' presentation.
    CharacterComponentRegistry::Register<PlayerAnimation>("PlayerAnimation");
    CharacterComponentRegistry::Register<ToastPlayerAnimation>("ToastPlayerAnimation");
    CharacterComponentRegistry::Register<CopyCatAnimation>("CopyCatAnimation");
    // Skin models have their own registration function. Calling it from here lets a caller set up
    // everything with one call.
    SkinModels::Register();
}
