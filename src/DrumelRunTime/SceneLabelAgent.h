#pragma once
// A world object's screen-space text label, kept by the scene's label manager.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine::ui {
class Text;
}

class SceneLabelAgent : public engine::Behaviour {
public:
    static constexpr const char* FullName = "SceneLabelAgent";

    std::string text;
    engine::Ref<engine::ui::Text> label;

    // Both are ignored in a scene without a label manager.
    void Register();
    void UnRegister();
    void SetLabel(engine::ui::Text* newLabel);

    void Start() override;
    void OnDestroy() override;
};
