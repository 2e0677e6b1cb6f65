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
#include "game/services/ZuriSFX.h"

void ZuriCharacterClasses::Register() {
    using engine::platformer::CharacterComponentRegistry;
    // Characters and their controllers.
    CharacterComponentRegistry::Register<PlayerZuri>("PlayerZuri");
    CharacterComponentRegistry::Register<PlayerToast>("PlayerToast");
    CharacterComponentRegistry::Register<KittyController>("KittyController");
    CharacterComponentRegistry::Register<ToastController>("ToastController");
    // Shared abilities and components.
    CharacterComponentRegistry::Register<ZuriCharacterGravity>("ZuriCharacterGravity");
    CharacterComponentRegistry::Register<ZuriCharacterLevelBounds>("ZuriCharacterLevelBounds");
    CharacterComponentRegistry::Register<ZuriCharacterCrushDetection>("ZuriCharacterCrushDetection");
    CharacterComponentRegistry::Register<ZuriCharacterDeadlyDetection>("ZuriCharacterDeadlyDetection");
    CharacterComponentRegistry::Register<ZuriCharacterWallDeathDetection>("ZuriCharacterWallDeathDetection");
    CharacterComponentRegistry::Register<ZuriCharacterHorizontalMovement>("ZuriCharacterHorizontalMovement");
    CharacterComponentRegistry::Register<ZuriCharacterSlowMovement>("ZuriCharacterSlowMovement");
    CharacterComponentRegistry::Register<ZuriCharacterFriction>("ZuriCharacterFriction");
    CharacterComponentRegistry::Register<ZuriSFX>("ZuriSFX");
}
