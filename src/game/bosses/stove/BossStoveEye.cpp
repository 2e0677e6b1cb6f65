/*
 * Drives the boss's expressions through one face material and aims its rotation root. The
 * expression methods start a tween held in faceTween and set shouldFollowPlayer, which Update
 * reads to decide whether to turn towards the transform that Start looked up. Float writes to the
 * material end in SetFaceFloat or SetIntroFloat, which do nothing without a material, so the tween
 * callbacks need no check of their own.
 */
#include "game/bosses/stove/BossStoveEye.h"

#include "DrumelRunTime/Flicker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "tween/TweenExt.h"

using engine::Vector3;

void BossStoveEye::Start() {
    if (auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
        if (PlayerZuri* cat = players->playerZuri())
            playerZuriTF = cat->transform();
}

void BossStoveEye::Update() {
    if (!shouldFollowPlayer)
        return;
    engine::Transform* cat = playerZuriTF.Get();
    if (!cat)
        return;
    // Dropping the part along the forward axis keeps a cat at another depth from tilting the face.
    const Vector3 toCat = cat->position() - transform()->position();
    LookAlong(Vector3::ProjectOnPlane(toCat, Vector3::forward()));
}

void BossStoveEye::LookAlong(Vector3 forward) {
    engine::Transform* root = rotationRoot.Get();
    if (!root || forward.magnitude() < 1e-6f)
        return;
    root->SetRotation(engine::Quaternion::LookRotation(forward, Vector3::forward()));
}

void BossStoveEye::LookDown() {
    LookAlong(Vector3::down());
}

void BossStoveEye::TweenFace(float toFace) {
    // Starting from the material's present value lets a change made halfway through another go on
    // without a jump. OutBack runs past toFace before settling, so the material also receives
    // values beyond the target.
    const float from = faceMat ? faceMat->GetFloat(faceProperty) : 0.0f;
    TweenExt::setTweenId(TweenExt::Tween(this, from, toFace)
                             .SetTime(faceTweenTime)
                             .SetEase(engine::Easing::OutBack)
                             .SetOvershoot(faceOvershoot)
                             .SetOnUpdate([this](float v) { SetFaceFloat(v); }),
                         faceTween);
}

void BossStoveEye::TweenActiveFace() {
    shouldFollowPlayer = true;
    TweenFace(activeFace);
}

void BossStoveEye::TweenStuntFace() {
    shouldFollowPlayer = false;
    TweenFace(stuntFace);
}

void BossStoveEye::TweenHurtFace() {
    shouldFollowPlayer = false;
    TweenFace(hurtFace);
}

void BossStoveEye::TweenTireFace() {
    shouldFollowPlayer = false;
    // Following is already off here; otherwise the next Update would turn the root back to the
    // cat.
    LookDown();
    TweenFace(unactiveFace);
}

void BossStoveEye::ScrollingFace() {
    shouldFollowPlayer = false;
    LookDown();
    TweenExt::setTweenId(
        TweenExt::Tween(this, 0.0f, 1.0f).SetTime(faceScrollTime).SetRepeat(-1).SetOnUpdate([this](float v) {
            SetFaceFloat(v);
        }),
        faceTween);
}

void BossStoveEye::ResetFace() {
    // Cancelled before the write, or a running tween or scroll would overwrite the value on its
    // next step.
    faceTween.Cancel();
    SetFaceFloat(unactiveFace);
}

void BossStoveEye::SetFaceFloat(float value) {
    if (faceMat)
        faceMat->SetFloat(faceProperty, value);
}

void BossStoveEye::SetIntroFloat(float value) {
    if (faceMat)
        faceMat->SetFloat(introFloatProperty, value);
}

void BossStoveEye::TweenIntroFloat(float value) {
    // Not held in faceTween, so it runs beside expression changes and ResetFace leaves it alone.
    const float from = faceMat ? faceMat->GetFloat(introFloatProperty) : 0.0f;
    TweenExt::Tween(this, from, value)
        .SetTime(introTweenTime)
        .SetEase(engine::Easing::InOutSine)
        .SetOnUpdate([this](float v) { SetIntroFloat(v); });
}

void BossStoveEye::PlayMulfunctionFlicker() {
    // Malfunction and damage share this colour property, so it is set before each blink and the
    // latest Play call decides it.
    if (faceMat)
        faceMat->SetColor(flickerColorProperty, mulfunctionColor);
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Blink();
}

void BossStoveEye::StopMulfunctionFlicker() {
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Reset();
}

void BossStoveEye::PlayHurtFlicker() {
    if (faceMat)
        faceMat->SetColor(flickerColorProperty, damageColor);
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Blink();
}

void BossStoveEye::StopHurtFlicker() {
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Reset();
}
