/*
 * Plays the cat's meows and announces them with the KittyMeow event. A press seen in HandleInput
 * leads to Meow, which also shows an emoji; MeowLoud plays one fixed sound and shows none.
 */
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/characters/presentation/PopEmoji.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"

void KittyCharacterMeow::Initialization() {
    CharacterAbility::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

// Casts again because the manager can change after Initialization; one of another type leaves
// null, and HandleInput then ignores the button.
void KittyCharacterMeow::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

void KittyCharacterMeow::HandleInput() {
    if (zuriInput_ && zuriInput_->ButtonMeowDown())
        Meow();
}

void KittyCharacterMeow::Meow() {
    PlayerZuri* cat = cat_.Get();
    if (cat && cat->sfx)
        if (const std::string meow = cat->sfx->RandomMeow(); !meow.empty())
            VeskSFXUtil::PlaySFX(cat, meow);
    // Sent even when no sound was played, be it for an empty name or a missing cat.
    GameUtil::Dispatch(this, GameEvent::KittyMeow);
    if (cat)
        PopEmoji::CharacterFollowShow(cat->transform(), 1, 1.5f);
}

void KittyCharacterMeow::MeowLoud() {
    PlayerZuri* cat = cat_.Get();
    if (cat && cat->sfx)
        VeskSFXUtil::PlaySFX(cat, cat->sfx->kittyMeowLoud);
    GameUtil::Dispatch(this, GameEvent::KittyMeow);
}
