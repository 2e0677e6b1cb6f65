#pragma once
// Every level scene's skin manager, loaded with the slot's choice while the scene is built, so that
// the characters' skin changers find the skins when they wake.

namespace PlayerSkinManagerPart {

inline constexpr const char* kPartName = "Player Skin Manager";
// Before every part that may make a skinned object.
inline constexpr int kOrder = -100;

void Register();

} // namespace PlayerSkinManagerPart
