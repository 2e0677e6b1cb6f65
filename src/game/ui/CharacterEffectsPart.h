#pragma once
// The level scenes' character effects: the emoji bubbles on the level's canvas, the afterimage
// trails and the camera shakes.

namespace CharacterEffectsPart {

inline constexpr const char* kPartName = "Character Effects";
inline constexpr int kOrder = 30;

void Register();

} // namespace CharacterEffectsPart
