#pragma once
// The in-level screen helpers every level scene carries: the black-out fade and the tube arrows on
// the level's canvas, and the tube arrows in the world.

namespace ScreenHelperParts {

inline constexpr const char* kBlackOutPart = "Black Out";
inline constexpr const char* kArrowsPart = "Tube Direction Arrows";
// Over the level's other layers: the fade covers them.
inline constexpr int kBlackOutOrder = 90;
inline constexpr int kArrowsOrder = 45;

void Register();

} // namespace ScreenHelperParts
