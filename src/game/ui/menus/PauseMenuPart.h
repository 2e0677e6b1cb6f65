#pragma once
// The pause menu as a part of every level scene: its side panel of entries, the in-game copy of the
// settings screen, a confirm dialog, the control instructions and the restart fill, under the
// scene's canvas.
#include "engine/core/GameObject.h"

class InGameUIManager;
struct LevelSceneSettings;

namespace PauseMenuPart {
constexpr const char* kPartName = "Pause Menu";
constexpr int kOrder = 100;

InGameUIManager* Build(engine::GameObject* canvas, const LevelSceneSettings& settings);
// Adds the part to the level scene builder.
void Register();
} // namespace PauseMenuPart
