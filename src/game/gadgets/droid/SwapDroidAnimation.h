#pragma once
// The swap droid's looks: a small hovering disc with a face line, its swap area drawn as a dashed ring
// while it waits for the cat, the line to the cat while connected, and the skill, refusal and
// activation cues with their sounds. While active its clockwork spins faster the more the droid moves
// and its body tilts against sudden moves; a swap strikes its antenna wire, which springs back. The
// line shows and hides by fading.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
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
    // Numbers in the emoji list: connected, swapping, refused, and the swap aim starting.
    int activeEmojiIndex = 0;
    int triggerEmojiIndex = 6;
    int forbitEmojiIndex = 3;
    int prepareEmojiIndex = 4;
    // The face line's colour tells idle, connected, swapping and refused apart.
    engine::Ref<engine::Disc> face;
    engine::Ref<engine::Transform> discTF;
    engine::Ref<engine::Disc> discBorder;
    engine::Ref<engine::GameObject> lineVFX;
    // The two swap flashes, at the toast's and the cat's destinations.
    engine::Ref<engine::Disc> droidTriggerVFX;
    engine::Ref<engine::Disc> kittyTriggerVFX;
    float lineVFXIdleValue = 0.8f;
    float lineVFXTriggerValue = 1;
    engine::Ref<engine::Transform> clockworkTF;
    engine::Vector3 spinAxis{0, 0, 1};
    float idleSpinSpeed = 1;
    float maxSpingSpeed = 3;
    float spinSmoothTime = 0.4f;
    float tiltSmoothTime = 0.4f;
    float followMaxDistance = 1;
    float followMaxAccerate = 1;
    engine::Ref<engine::Transform> tiltTF;
    engine::Vector3 tiltAxis{0, 0, 1};
    float maxTiltAngle = 10;
    engine::Vector3 clockworkStartAngle{-180, 0, 0};
    // The antenna wire: struck to its active place by a swap, it springs back to rest.
    engine::Ref<engine::Transform> wireTF;
    engine::Vector3 wireIdlePos;
    engine::Vector3 wireActivePos;
    float wireActiveDuration = 0.6f;
    bool isClockWorkActive = true;
    float spinSpeedRef = 0;
    float tiltAngleRef = 0;
    float spinSpeed = 0;
    float targetSpeed = 0;
    float tiltAngle = 0;
    float targetTiltAngle = 0;
    engine::Vector3 lastPos;
    float moveDistance = 0;
    float moveAccerate = 0;
    float lastDistance = 0;
    bool moveToLeft = false;
    float swapVFXDuration = 0.5f;
    std::string sfxActivate = "Play_sfx_zizeri_activate";
    std::string sfxUseSkill = "Play_sfx_zizeri_use_skill";
    std::string sfxSwapPos = "Play_sfx_zizeri_swap_pos";
    std::string sfxCantUseSkill = "Play_sfx_zizeri_cant_use_skill";
    TweenID visualHoverTween;
    TweenID visualActiveZTween;
    TweenID delayClockworkTween;
    TweenID discScaleTween;
    TweenID lineMatTween;
    TweenID wireTween;

    void Update() override;
    // The effects are left fully opaque, as they were made.
    void OnApplicationQuit() override;

    void SetDiscRadius(float r);
    void SetClockWorkActive(bool active);
    void UpdateMoveDistance();
    void Active();
    void ActiveHover();
    void PauseHover();
    void ResumeHover();
    void TweenDiscShow(bool show);
    void PlaySwapActive();
    void PlayForbit();
    void PlayTriggerEmoji();
    void PlayEnterSlowMotion();
    // Emoji `index` following this object for `seconds`.
    void ShowEmoji(int index, float seconds);
    void SetLineActive(bool state);
    void PlaySwapVFX(engine::Vector3 a, engine::Vector3 b);
    void UpdateLineBetweenCharacters(engine::Vector3 a, engine::Vector3 b);
    void ResetState();

private:
    void SetFace(int face);
    // The skill pose: clockwork turned to its start angle, no tilt.
    void ClearTilt();
    void HideFlashes();
    void SetLineAlpha(float alpha);
    float LineAlpha() const;
    void FadeLine(float to, bool hideAtEnd);
};
