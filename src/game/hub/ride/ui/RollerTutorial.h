#pragma once
// The ride's tutorial prompt: a course trigger shows a term (`RollerShowTutorial`) or hides the
// prompt (`RollerHideTutorial`, also sent by the rider's falls); the canvas group fades in or out in
// 0.5 s. The text is the term's translation with its action tags as the active controller's glyphs,
// rendered again on every change of controller; a term without a translation keeps the text shown.

#include "engine/events/EventListener.h"
#include "tween/TweenID.h"

#include <string>

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

class RollerTutorial : public engine::EventListener {
public:
    static constexpr float kFadeTime = 0.5f;

    engine::Ref<engine::ui::CanvasGroup> tutorialCanvasGroup;
    engine::Ref<engine::ui::Text> promptLabel;
    std::string tutorialKey;
    TweenID alphaTween;

    void UpdateTutorialText();
    void OnRollerShowTutorial(std::string term);
    void OnRollerHideTutorial();
    void OnActiveControllerChanged() { UpdateTutorialText(); }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Fade(float to);
};
