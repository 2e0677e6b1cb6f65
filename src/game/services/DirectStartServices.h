#pragma once
// A first scene named on the command line skips the publisher's start scene and the launcher. This
// makes what those two would have left behind (analytics, the remote configuration, the rate-me
// manager, the saved services, sound and achievements, the game-service sign-in) so that the scene
// plays as it does in a run through the title, without their splash wait or scene change.

#include <string_view>

namespace DirectStartServices {
// True for a scene that makes these services itself on the way to the game.
bool IsStartUpScene(std::string_view sceneName);
// Call once the first scene stands, outside a frame.
void Make();
} // namespace DirectStartServices
