#pragma once
// Opens the input layer's control-mapper screen and holds the level editor's tool loop still while
// it is open: paused only when it ran, resumed on close only then. One screen at a time; each
// closing destroys it.

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/ControlMapper.h"

#include <memory>

class LdToolUpdateLoop;

class VeInputMapper : public engine::Behaviour {
public:
    // Builds the screen under the opener's object; unset, the input layer's screen is built.
    std::shared_ptr<engine::Template> mapperTemplate;
    engine::Ref<LdToolUpdateLoop> updateLoop;
    engine::Ref<engine::ui::ControlMapper> controllerMapper;
    bool shouldResuemUpdateLoop = false;

    // Raised after a closing, with whether the screen changed a binding.
    engine::input::Signal<bool> mapperClosed;

    // The first one among the loaded scenes' objects; null when there is none.
    static VeInputMapper* FindInLoadedScenes();

    // Nothing while a screen is open.
    void OpenMapper();
    void OnControlMapperClosed();
    bool isOpen() const { return controllerMapper.Get() != nullptr; }

    void OnDestroy() override;
};
