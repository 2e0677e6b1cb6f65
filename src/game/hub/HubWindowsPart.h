#pragma once
// The hub's building windows as a part of the hub's level scene: the wardrobe window with its grid
// and description, made under the scene's canvas when the scene's flow is the hub's.

namespace engine {
class GameObject;
}
class WBSkinFlow;

namespace HubWindowsPart {

inline constexpr const char* kPartName = "Hub Windows";
inline constexpr int kOrder = 120;

void Register();
// The wardrobe's window, grid and description under a canvas, hidden.
WBSkinFlow* BuildWardrobe(engine::GameObject* canvas);

} // namespace HubWindowsPart
