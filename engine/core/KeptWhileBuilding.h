#pragma once
// Roots that a construction scope (a scene's builder, a template's copy) moves to the holder scene:
// out of what the scope wakes, they are woken when its outermost level closes, before the scope's own
// objects, so the services a builder asked for (settings, singletons) are up, and start, before what
// it built uses them.

namespace engine {

class GameObject;

namespace kept {

// Notes a root just moved to the holder, when a construction scope is open.
void Note(GameObject& root);
// Once no scope is open: wakes the noted roots that are still alive, in the order they were noted.
void WakeNoted();

} // namespace kept

} // namespace engine
