#include "engine/core/Application.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <SDL.h>

namespace engine {

const std::filesystem::path& Application::dataPath() {
    return Engine::Current().config().dataDir;
}

Platform Application::platform() {
    return Engine::Current().config().platform;
}

bool Application::isHeadless() {
    return Engine::Current().config().headless;
}

std::string Application::version() {
    return ZURI_VERSION;
}

void Application::Quit() {
    Engine::Current().RequestQuit();
}

bool Application::quitRequested() {
    return Engine::Current().quitRequested();
}

void Application::OpenURL(const std::string& url) {
    Engine& engine = Engine::Current();
    if (engine.urlOpener_) {
        engine.urlOpener_(url);
        return;
    }
    if (engine.config().headless) {
        Log::Info("Open URL {}", url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("Could not open {}: {}", url, SDL_GetError());
}

void Application::SetUrlOpener(UrlOpener opener) {
    Engine::Current().urlOpener_ = std::move(opener);
}

void Application::SendFocus(bool focus) {
    Engine::Current().Broadcast("OnApplicationFocus", [focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Application::SendPause(bool paused) {
    Engine::Current().Broadcast("OnApplicationPause",
                                [paused](Component& c) { c.OnApplicationPause(paused); });
}

} // namespace engine
