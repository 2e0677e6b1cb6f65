#pragma once
// The toast's jump preview: decides when the dotted arc of the next flip jump shows and samples it
// into the drawer's segments.

#include "engine/platformer/CharacterAbility.h"

class ToastCharacterFlipJumpPreview : public engine::platformer::CharacterAbility {
public:
    // Shows (true) or hides the arc; `instant` skips the fade-in.
    virtual void SetLineVisible(bool state, bool instant);
    bool lineVisible() const { return _lineVisible; }

private:
    bool _lineVisible = false;
};
