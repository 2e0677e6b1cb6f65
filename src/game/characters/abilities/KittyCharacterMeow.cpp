#include "game/characters/abilities/KittyCharacterMeow.h"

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
    GameUtil::Dispatch(this, GameEvent::KittyMeow);
    // The emoji over the cat is the presentation's (emoji 1 for 1.5 s) and shows once it exists.
}

void KittyCharacterMeow::MeowLoud() {
    PlayerZuri* cat = cat_.Get();
    if (cat && cat->sfx)
        VeskSFXUtil::PlaySFX(cat, cat->sfx->kittyMeowLoud);
    GameUtil::Dispatch(this, GameEvent::KittyMeow);
}
