#pragma once
// The stove boss's face: a material float that selects (or scrolls) the expression, a colour that two
// flickers drive (malfunction and damage), an intro silhouette float, and a rotation root that turns
// towards the cat in the plane perpendicular to the world's forward axis, or looks down.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <string>

class Flicker;
namespace engine {
class Material;
class Transform;
} // namespace engine

class BossStoveEye : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossStoveEye";

    engine::Ref<engine::Transform> rotationRoot;
    // Used as set (shared with whatever draws it), never copied.
    std::shared_ptr<engine::Material> faceMat;
    std::string faceProperty = "_Face";
    float unactiveFace = 0;
    float activeFace = 0;
    float stuntFace = 0;
    float hurtFace = 0;
    float faceScrollTime = 1;
    float faceTweenTime = 0.4f;
    float faceOvershoot = 3;
    engine::Color mulfunctionColor;
    engine::Color damageColor;
    std::string flickerColorProperty = "_Color";
    engine::Ref<Flicker> damageFlicker;
    engine::Ref<Flicker> mulfunctionFlicker;
    std::string introFloatProperty = "_Silhouette";
    float introTweenTime = 1;
    engine::Ref<engine::Transform> playerZuriTF;
    bool shouldFollowPlayer = false;
    TweenID faceTween;

    void Start() override;
    void Update() override;

    void TweenFace(float toFace);
    void TweenActiveFace();
    void TweenStuntFace();
    void TweenHurtFace();
    void TweenTireFace();
    void ScrollingFace();
    void ResetFace();
    void SetFaceFloat(float value);
    void SetIntroFloat(float value);
    void TweenIntroFloat(float value);
    void SetFollowPlayer(bool state) { shouldFollowPlayer = state; }
    void PlayMulfunctionFlicker();
    void StopMulfunctionFlicker();
    void PlayHurtFlicker();
    void StopHurtFlicker();

    // The root's rotation looking along `forward` with the world forward axis as up; a (near) zero
    // vector has no direction, so the root keeps the rotation it has.
    void LookAlong(engine::Vector3 forward);
    void LookDown();
};
