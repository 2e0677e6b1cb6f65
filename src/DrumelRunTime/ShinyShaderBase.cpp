/*
 * Wraps one material's properties and the two edge tweens built on them. Awake fetches the
 * material and every accessor goes through it; without one, reads give defaults and writes do
 * nothing. EdgeStart and EdgeEnd return their tween so that the caller can add time, easing and
 * delay.
 */
#include "DrumelRunTime/ShinyShaderBase.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void ShinyShaderBase::Awake() {
    mainRenderer = GetComponent<engine::Renderer>();
    if (engine::Renderer* renderer = mainRenderer.Get())
        mainMat = renderer->material();
}

void ShinyShaderBase::OnDestroy() {
    // Gives up this component's share of the material.
    mainMat.reset();
}

float ShinyShaderBase::GetFloat(const char* name) const {
    return mainMat ? mainMat->GetFloat(name) : 0.0f;
}

void ShinyShaderBase::SetFloat(const char* name, float value) {
    if (mainMat)
        mainMat->SetFloat(name, value);
}

float ShinyShaderBase::edgeStart() const {
    return GetFloat(EDGE_1);
}
void ShinyShaderBase::SetEdgeStart(float value) {
    SetFloat(EDGE_1, value);
}
float ShinyShaderBase::edgeEnd() const {
    return GetFloat(EDGE_2);
}
void ShinyShaderBase::SetEdgeEnd(float value) {
    SetFloat(EDGE_2, value);
}
float ShinyShaderBase::texOffset() const {
    return GetFloat(TEXTURE_OFFSET);
}
void ShinyShaderBase::SetTexOffset(float value) {
    SetFloat(TEXTURE_OFFSET, value);
}
float ShinyShaderBase::texRotation() const {
    return GetFloat(TEXTURE_ROTATION);
}
void ShinyShaderBase::SetTexRotation(float value) {
    SetFloat(TEXTURE_ROTATION, value);
}
engine::Color ShinyShaderBase::mainColor() const {
    return mainMat ? mainMat->GetColor(MAIN_COLOR) : engine::Color();
}
void ShinyShaderBase::SetMainColor(engine::Color value) {
    if (mainMat)
        mainMat->SetColor(MAIN_COLOR, value);
}

// Deactivates the whole object, so whoever plays an effect next has to activate it again.
void ShinyShaderBase::Hide() {
    gameObject()->SetActive(false);
}

engine::Tween& ShinyShaderBase::EdgeStart(float startV, float endV) {
    // Written at once, so the edge already stands at its start value while a delay runs.
    SetEdgeStart(startV);
    engine::Tween& tween = TweenExt::Tween(this, startV, endV);
    // Both edges carry this callback, so the one that finishes first hides the band.
    tween.SetOnUpdate([this](float value) { SetEdgeStart(value); }).SetOnComplete([this] { Hide(); });
    return TweenExt::setTweenId(tween, edgeATween);
}

engine::Tween& ShinyShaderBase::EdgeEnd(float startV, float endV) {
    SetEdgeEnd(startV);
    engine::Tween& tween = TweenExt::Tween(this, startV, endV);
    tween.SetOnUpdate([this](float value) { SetEdgeEnd(value); }).SetOnComplete([this] { Hide(); });
    // A separate handle from the other edge's, which lets the two tweens run side by side.
    return TweenExt::setTweenId(tween, edgeBTween);
}
