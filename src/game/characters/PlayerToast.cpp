#include "game/characters/PlayerToast.h"

#include "game/characters/PlayerToastState.h"
#include "game/services/ZuriSFX.h"

void PlayerToast::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    _playerState = std::make_unique<PlayerToastState>(*this);
    _toastController = dynamic_cast<ToastController*>(controller());
}

PlayerToastState* PlayerToast::ToastState() const {
    return static_cast<PlayerToastState*>(_playerState.get());
}
