#pragma once
// The pause menu of a playable scene. Its two shared flags are read across the game: whether the
// pause action is read at all (screens that take over clear it), and whether the menu is open, which
// keeps the player input off after a respawn.

#include "engine/core/Component.h"

class InGameUIManager : public engine::Behaviour {
public:
    // True at program start.
    static bool ListenToInput;
    // True from the moment the menu opens until its slide-out ends; false at program start.
    static bool IsInSettings;
};
