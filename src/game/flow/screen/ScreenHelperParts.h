#pragma once
// The in-level screen helpers every level scene carries: the black-out fade and the tube arrows on
// the level's canvas, in a layer that switches between its landscape, portrait and tablet layouts,
// and the tube arrows in the world.

class OrientationSwitcher;
namespace engine {
class GameObject;
}

namespace ScreenHelperParts {

inline constexpr const char* kBlackOutPart = "Black Out";
inline constexpr const char* kArrowsPart = "Tube Direction Arrows";
inline constexpr const char* kScreenArrowsLayer = "Tube Direction Layouts";
// Over the level's other layers: the fade covers them.
inline constexpr int kBlackOutOrder = 90;
inline constexpr int kArrowsOrder = 45;

// The screen arrows' layer on the canvas: one set of arrows per layout, the layer's switcher showing
// the one that fits the screen.
OrientationSwitcher* BuildScreenArrows(engine::GameObject* canvas);

void Register();

} // namespace ScreenHelperParts
