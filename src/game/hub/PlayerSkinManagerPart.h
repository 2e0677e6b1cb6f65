#pragma once
// Every level scene's skin manager, loaded with the slot's choice while the scene is built, so that
// the characters' skin changers find the skins when they wake.

class PlayerSkinManager;

namespace PlayerSkinManagerPart {

inline constexpr const char* kPartName = "Player Skin Manager";
// Before every part that may make a skinned object.
inline constexpr int kOrder = -100;

// The manager, loaded and taking the place at once; also for scenes built without the level builder.
PlayerSkinManager* Build();
void Register();

} // namespace PlayerSkinManagerPart
