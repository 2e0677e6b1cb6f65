/*
 * Stores the requested visibility, which lineVisible() reports back.
 */
#include "game/characters/ToastCharacterFlipJumpPreview.h"

void ToastCharacterFlipJumpPreview::SetLineVisible(bool state, bool /*instant*/) {
    _lineVisible = state;
}
