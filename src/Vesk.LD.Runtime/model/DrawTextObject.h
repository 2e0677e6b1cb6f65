#pragma once
// One floating notice: a label that pops in, is pushed up by newer notices, and fades in, stays and
// fades out by itself before it goes back to its pool.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <string>

class TextNotification;
namespace engine::ui {
class Text;
}

class DrawTextObject : public engine::Behaviour {
public:
    static constexpr float popScaleFactor = 1.1f;
    static constexpr float fadeInTimeMax = 0.4f;
    static constexpr float fadeOutTimeMax = 0.8f;
    static constexpr int DELAY_TASK = 1;

    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<TextNotification> mother;
    engine::Color color{1, 1, 1, 1};
    TweenID sizeTween;
    TweenID posTween;
    engine::Vector3 targetLocalPos;

    void Reset();
    DrawTextObject& SetMother(TextNotification* value);
    DrawTextObject& SetColor(engine::Color value);
    DrawTextObject& SetText(const std::string& text);
    void PopSize();
    void MoveUp(engine::Vector3 delta);
    engine::Task<void> FadeTask(float persistTime);
};
