#pragma once
// A notification panel that the editor scene makes on demand: `Show(text)` builds it from its
// template the first time, under the editor curtain's parent and just below the curtain in drawing
// order (the curtain covers it), and shows the text with its window sliding in from below (0.2 s,
// ease-out cubic). Outside the editor scene (no curtain) it shows nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tween/TweenID.h"

#include <string>

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
namespace engine {
class GameObject;
}

class InstaNotification : public engine::Behaviour {
public:
    static constexpr const char* resourcePath = "Prefabs/Insta Notification";
    static constexpr float kSlideTime = 0.2f;
    static inline engine::Ref<InstaNotification> instance;

    engine::Ref<engine::ui::Text> mainLabel;
    // The panel's area, and the window that slides within it.
    engine::Ref<engine::ui::RectTransform> panelRect;
    engine::Ref<engine::ui::RectTransform> windowRect;
    TweenID posTween;

    // Makes the notification when needed and shows the text; without an editor curtain nothing.
    static void Show(const std::string& text);
    // Makes the notification from its template once, when the editor's curtain exists.
    static void LoadPrefab();
    static void BuildTemplate(engine::GameObject& root);

    void _Show(const std::string& text);
    // The window up to the panel's place, its centre half the panel's height up.
    void ShowTween();
    // The window down out of the panel, then the notification switched off.
    void HideTween();

    void OnDestroy() override;

private:
    void Slide(float y, bool hideAtEnd);
};
