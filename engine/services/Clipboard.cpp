/*
 * Keeps the text in memory first and offers it to SDL afterwards, so a headless run or a refusal
 * by SDL still leaves it recorded.
 */
#include "engine/services/Clipboard.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine::services {

void Clipboard::SetText(const std::string& text) {
    text_ = text;
    history_.push_back(text);
    if (Application::isHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning("The clipboard refused the text: {}", SDL_GetError());
}

} // namespace engine::services
