#pragma once
// The swap droid's looks: a small hovering disc with a face line, its swap area drawn as a dashed ring
// while it waits for the cat, the line to the cat while connected, and the skill, refusal and
// activation cues with their sounds.

#include "engine/core/Component.h"
#include "tween/TweenID.h"

#include <string>

class SwapDroid;
class Vibrator;
namespace engine {
class Disc;
class GameObject;
class Transform;
} // namespace engine

class SwapDroidAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<Vibrator> vibrator;
    float activateZDepth = 2;
    // The face line's colour tells idle, connected, swapping and refused apart.
    engine::Ref<engine::Disc> face;
    engine::Ref<engine::Transform> discTF;
    engine::Ref<engine::Disc> discBorder;
    engine::Ref<engine::GameObject> lineVFX;
    float swapVFXDuration = 0.5f;
    std::string sfxActivate = "Play_sfx_zizeri_activate";
    std::string sfxUseSkill = "Play_sfx_zizeri_use_skill";
    std::string sfxSwapPos = "Play_sfx_zizeri_swap_pos";
    std::string sfxCantUseSkill = "Play_sfx_zizeri_cant_use_skill";
    TweenID visualHoverTween;
    TweenID visualActiveZTween;
    TweenID delayClockworkTween;
    TweenID discScaleTween;

    void SetDiscRadius(float r);
    void Active();
    void ActiveHover();
    void PauseHover();
    void ResumeHover();
    void TweenDiscShow(bool show);
    void PlaySwapActive();
    void PlayForbit();
    void SetLineActive(bool state);
    void ResetState();

private:
    void SetFace(int face);
};
