#pragma once
// The on-screen prompt panel: shows an area's text with the glyphs of the controller in use at the
// area's anchor, fading in and revealing its characters. A show while the camera moves to a new
// room waits for the move to end; a hide for another area is ignored, and a hidden panel stays
// switched on, faded out.

#include "tween/TweenID.h"

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
class TextReveal;
} // namespace ui
} // namespace engine

class ButtonPromptArea;

class ButtonPromptGui : public engine::EventListener {
public:
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kRevealTime = 0.5f;

    engine::Ref<engine::ui::RectTransform> mainTF;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::TextReveal> textReveal;
    bool checkPrompt = false;
    TweenID canvasAlphaTween;
    TweenID textRevealTween;
    engine::Ref<ButtonPromptArea> areaData;

    // The panel, faded out, under a screen canvas.
    static ButtonPromptGui* Build(engine::GameObject* canvas);

    void OnButtonPromptShow(engine::Ref<ButtonPromptArea> area);
    void OnButtonPromptHide(engine::Ref<ButtonPromptArea> area);
    void OnCameraPositionTweenEnd();
    // The camera's blend-finished notification.
    void CheckCameraBrainBlendEnd();
    void Show();

protected:
    const engine::ListenerTable& Listeners() const override;
    bool ListenFromAwake() const override { return true; }
};
