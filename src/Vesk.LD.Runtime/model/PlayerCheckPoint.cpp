/*
 * Picks the marker's picture from the character kind, and does nothing while there is no renderer.
 */
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"

#include "engine/render/SpriteRenderer.h"

void PlayerCheckPoint::UpdateSpriteByType() {
    engine::SpriteRenderer* renderer = mainSpRenderer.Get();
    if (!renderer)
        return;
    switch (PlayerType) {
    case Type::Duvev:
        renderer->sprite = kittySprite;
        break;
    case Type::Zuri:
        renderer->sprite = zuriSprite;
        break;
    case Type::Toast:
        renderer->sprite = toastSprite;
        break;
    case Type::CopyCat:
        renderer->sprite = copyCatSprite;
        break;
    case Type::SwapDroid:
        renderer->sprite = swapDroidSprite;
        break;
    // This kind has no sprite here, so the last picture stays: going from Zuri to ToastClone still
    // shows zuriSprite.
    case Type::ToastClone:
        break;
    }
}
