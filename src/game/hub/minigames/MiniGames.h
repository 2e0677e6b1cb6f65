#pragma once
// The mini-games as level scenes: registers the frame and every game's flow component and templates.
// Call before level scenes are read.

namespace MiniGames {

void Register();

} // namespace MiniGames
