/*
 * Plays the band by running both edge tweens together; each one hides the object when it
 * completes, so every effect activates it first.
 */
#include "DrumelRunTime/ShinyShader.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"

void ShinyShader::Start() {
    Hide();
}

void ShinyShader::Shine() {
    gameObject()->SetActive(true);
    // Easing alone opens the band: halfway through, this edge is near 0.29 and the other near
    // 0.71, and both meet at 1.
    EdgeStart(0, 1).SetEase(engine::Easing::InSine).SetTime(shinyDuration * _timeScale());
    EdgeEnd(0, 1).SetEase(engine::Easing::OutSine).SetTime(shinyDuration * _timeScale());
}

void ShinyShader::Blink() {
    gameObject()->SetActive(true);
    EdgeStart(0, blinkMidPos)
        .SetEase(engine::Easing::OutExpo)
        .SetDelay(contrastDelay * _timeScale())
        .SetTime(blinkDuration * _timeScale());
    EdgeEnd(1, blinkMidPos)
        .SetEase(engine::Easing::OutExpo)
        .SetDelay(contrastDelay * _timeScale())
        .SetTime(blinkDuration * _timeScale());
}

void ShinyShader::ShinyAndBlink() {
    Shine();
    // With the defaults Blink is called after 0.44 s and then waits its own 0.14 s.
    TweenExt::After(this, (shinyDuration + contrastDelay) * _timeScale(), [this] { Blink(); });
}
