#pragma once
// The box a dialog line is typed into: a label revealed character by character, the speaker icon
// that bounces with each tick, and the continue prompt shown once a line is typed. It fades as a
// whole; the display decides what it shows and when.

#include "DrumelRunTime/StretchTween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "tween/TweenID.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
class TextReveal;
} // namespace ui
} // namespace engine

class DialogBox : public engine::Behaviour {
public:
    static constexpr const char* FullName = "DialogBox";
    static constexpr const char* continueStr = "<action=\"dialog continue\">";
    static constexpr float kCanvasFadeTime = 0.2f;
    static constexpr float kContinueFadeTime = 0.3f;

    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::ui::Text> continueActionLabel;
    engine::Ref<engine::GameObject> toastIconGo;
    engine::Ref<engine::ui::RectTransform> mainTF;
    engine::Ref<engine::ui::RectTransform> preferredTF;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::TextReveal> reveal;
    bool ShouldShowContinue = true;
    // The box never gets smaller than this, so the icon and the prompt fit beside a short line.
    engine::Vector2 minimumSize{0, 0};
    StretchTween toastIconStretch = StretchTween::LockZ();

    TweenID canvasAlphaTween;
    TweenID textTween;
    TweenID continueActionLabelAlphaTween;
    TweenID toastIconTween;

    void Start() override;
    void OnDisable() override;

    // The text and colour, laid out at once; the box takes the text's size within the largest box.
    void SetLabel(const std::string& text, engine::Color color);
    // The same for a line already being typed: what was revealed stays revealed.
    void SetCurrentLabel(const std::string& text, engine::Color color);
    int GetCharacterCount() const;
    // Reveals the text from nothing over `duration`; at the end the line counts as typed.
    void TweenText(float duration);
    // The whole text at once, without the end of typing.
    void SkipTweenText();
    // Stops typing where it is, without the end of typing.
    void CancelTweenText();
    bool IsShowing() const { return textTween.isTweening(); }
    void ShowContinueButton();
    void HideContinueButton();
    void UpdateContinueLabel();
    void PlayToastIconStretch();
    void SetSpeakerIcon(bool shown);
    void ShowCanvas();
    void HideCanvas();

private:
    void OnTweenTextEnd();
    void FadeCanvas(float to);
};
