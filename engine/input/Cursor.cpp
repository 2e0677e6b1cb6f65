#include "engine/input/Cursor.h"

#include "engine/core/StaticReset.h"

#include <SDL.h>

namespace engine {
namespace {

bool gVisible = true;
int gSetCount = 0;
const bool gResetRegistered = StaticReset::Register([] {
    gVisible = true;
    gSetCount = 0;
});

} // namespace

bool Cursor::visible() {
    return gVisible;
}

void Cursor::SetVisible(bool value) {
    gVisible = value;
    ++gSetCount;
    // Only a started video subsystem has a cursor; without one the value is kept for the next window.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(value ? SDL_ENABLE : SDL_DISABLE);
}

int Cursor::setCount() {
    return gSetCount;
}

} // namespace engine
