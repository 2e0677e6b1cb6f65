/*
 * Fades the cover of a secret area between 1, covered, and 0, revealed. Trigger contacts and
 * outside sources both lead to Reveal or Hide, which tween from the current lerp through
 * UpdateLerp. CollectMaterials has to run before the first fade, since UpdateLerp changes only the
 * renderers it has listed.
 */
#include "game/gadgets/gates/HiddenSector.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "tween/Ease.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

#include <algorithm>

bool HiddenSector::PlayerIsLeaving() {
    return ZuriLdGameFlowControl::IsPlayerExiting;
}

// Keeps each renderer's shared material so UpdateLerp can give it back; renderers whose material
// lacks the property are left alone.
void HiddenSector::CollectMaterials() {
    saveMats.clear();
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
        std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
        if (material && material->HasFloat(tweenProperty))
            saveMats.emplace_back(renderer, material);
    }
}

void HiddenSector::UpdateLerp(float value) {
    lerp = value;
    for (auto& [ref, saved] : saveMats) {
        engine::Renderer* renderer = ref.Get();
        if (!renderer)
            continue;
        renderer->material()->SetFloat(tweenProperty, value);
        // Covered again: the renderer goes back to the material it shares with the level.
        if (value == 1)
            renderer->SetSharedMaterial(saved);
    }
}

void HiddenSector::Reveal() {
    GameUtil::Dispatch(this, GameEvent::RevealHiddenSector);
    // Starting from lerp lets a reveal take over a half-finished hide: at 0.4 it runs from 0.4 to
    // 0.
    engine::Tween& fade = TweenExt::Tween(this, lerp, 0.0f);
    fade.SetTime(tweenTime);
    fade.SetEase(EaseType::In(Ease::Sine));
    fade.SetOnUpdate([this](float value) { UpdateLerp(value); });
    TweenExt::setTweenId(fade, mainTween);
}

void HiddenSector::Hide() {
    engine::Tween& fade = TweenExt::Tween(this, lerp, 1.0f);
    fade.SetTime(tweenTime);
    fade.SetEase(EaseType::Out(Ease::Sine));
    fade.SetOnUpdate([this](float value) { UpdateLerp(value); });
    TweenExt::setTweenId(fade, mainTween);
}

void HiddenSector::DeActivate() {
    if (GameLauncher::GameMode == GameMode::PlayLevel && PlayerIsLeaving())
        return;
    Hide();
}

void HiddenSector::Reset() {
    TriggerTarget::Reset();
    // Cancelled first, or a running fade would overwrite the covered value on its next step.
    mainTween.Cancel();
    UpdateLerp(1);
    if (engine::GameObject* cover = visualGO.Get())
        cover->SetActive(true);
    colliders.clear();
}

void HiddenSector::Enter(engine::phys2d::Collider2D& other) {
    if (other.gameObject()->tag != "Player")
        return;
    // Stay contacts arrive here repeatedly; without this check each would dispatch the reveal
    // event and restart the fade.
    if (std::any_of(colliders.begin(), colliders.end(), [&](const auto& ref) { return ref.Get() == &other; }))
        return;
    colliders.emplace_back(&other);
    Reveal();
}

void HiddenSector::OnTriggerExit2D(engine::phys2d::Collider2D& other) {
    if (other.gameObject()->tag != "Player")
        return;
    // Dead references are dropped too, so a destroyed collider cannot hold the sector open. With
    // two characters inside, the first exit leaves one entry and the cover stays away.
    std::erase_if(colliders, [&](const auto& ref) { return !ref.Get() || ref.Get() == &other; });
    if (colliders.empty() && !PlayerIsLeaving())
        Hide();
}
