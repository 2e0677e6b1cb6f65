/*
 * Turns a room's grid rectangle into the world-space box for the framework's bounds.
 */
#include "game/characters/ZuriCharacterLevelBounds.h"

void ZuriCharacterLevelBounds::SetLevelBounds(CameraBounds* room) {
    room_ = room;
    if (!room)
        return;
    const GridRect& rect = room->gridRect;
    if (rect.width() < 2 || rect.height() < 2) {
        SetBounds(engine::Bounds());
        return;
    }
    const engine::Vector2 size = rect.worldSize();
    engine::Bounds box;
    box.center = rect.GetWorldPos();
    // Extents are half sizes: a room 20 by 12 gives 10, 6 and 5.
    box.extents = engine::Vector3(size.x * 0.5f, size.y * 0.5f, kDepthExtent);
    SetBounds(box);
}
