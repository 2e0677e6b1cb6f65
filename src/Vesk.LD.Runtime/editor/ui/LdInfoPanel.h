#pragma once
// The editor's information window, toggled by the tool loop's "Info panel" shortcut. Each time it
// becomes active its text is read again: the editor's info text with every "<LD_VERSION>" replaced by
// the build's extra version named `versionKey` and every line break followed by "<nobr>" removed
// together with the tag. Show slides the window up into the panel, Hide slides it out below and
// deactivates the panel when the slide ends; both take 0.2 s on one handle, so the last one asked
// for wins. Trace lines "menu info open|close".

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

class LdInfoPanel : public engine::Behaviour {
public:
    static constexpr const char* VERSION_TAG = "<LD_VERSION>";
    static constexpr const char* NO_BREAK = "\n<nobr>";
    static constexpr float kSlideTime = 0.2f;

    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::ui::RectTransform> panelRect;
    engine::Ref<engine::ui::RectTransform> windowRect;
    std::string versionKey = "Vesk LD";
    TweenID posTween;

    void OnEnable() override;

    void Toggle();
    void Show();
    void Hide();

    // The info text as shown, with `version` for the tag.
    static std::string FormatInfo(std::string text, const std::string& version);

private:
    void SlideTo(float y, bool deactivateAtEnd);
};

// The window at the bottom centre of the editor canvas, inactive until toggled.
LdInfoPanel* BuildLdInfoPanel(engine::GameObject* canvas);
