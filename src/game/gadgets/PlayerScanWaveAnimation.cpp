/*
 * Fades one material float on a renderer between 0 and 1. The first access swaps in material
 * copies, and a fade that ends at zero, a reset or destruction puts the shared list back. `orgMat`
 * tells the two states apart: it holds the shared list only while the copies are in place.
 */
#include "game/gadgets/PlayerScanWaveAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

// Every check on the slot comes before the copying, so an unusable slot leaves the renderer as it
// was.
engine::Material* PlayerScanWaveAnimation::WaveMaterial() {
    engine::Renderer* renderer = mainRenderer.Get();
    if (!renderer || matSlot < 0)
        return nullptr;
    const std::vector<std::shared_ptr<engine::Material>>& shared = renderer->sharedMaterials();
    if (static_cast<size_t>(matSlot) >= shared.size() || !shared[static_cast<size_t>(matSlot)])
        return nullptr;
    // Copies, so that the wave on this renderer leaves every other user of the materials alone.
    if (!orgMat) {
        // Saved before the swap, because `shared` may refer to the very list that the swap
        // replaces.
        orgMat = shared;
        std::vector<std::shared_ptr<engine::Material>> copies;
        copies.reserve(shared.size());
        for (const std::shared_ptr<engine::Material>& material : shared)
            copies.push_back(material ? material->Instantiate() : nullptr);
        renderer->SetSharedMaterials(std::move(copies));
    }
    return renderer->sharedMaterials()[static_cast<size_t>(matSlot)].get();
}

float PlayerScanWaveAnimation::WaveAlpha() {
    engine::Material* wave = WaveMaterial();
    return wave ? wave->GetFloat(WAVE_ALPHA) : 0.0f;
}

void PlayerScanWaveAnimation::FadeTo(float alpha) {
    engine::Ref<PlayerScanWaveAnimation> self(this);
    // Starts from the present alpha, so a reversal at 0.4 does not jump; it still takes the full
    // half second.
    engine::Tween& fade = engine::TweenEngine::Get().Value(gameObject(), WaveAlpha(), alpha, kFadeSeconds);
    fade.SetEase(engine::Easing::Linear)
        .SetOnUpdate([self](float value) {
            if (PlayerScanWaveAnimation* wave = self.Get())
                if (engine::Material* material = wave->WaveMaterial())
                    material->SetFloat(WAVE_ALPHA, value);
        })
        .SetOnComplete([self] {
            if (PlayerScanWaveAnimation* wave = self.Get())
                wave->OnComplete();
        });
    TweenExt::setTweenId(fade, alphaTween);
}

void PlayerScanWaveAnimation::Activate() {
    FadeTo(1);
}

void PlayerScanWaveAnimation::DeActivate() {
    FadeTo(0);
}

void PlayerScanWaveAnimation::OnComplete() {
    // `orgMat` is tested first because `WaveAlpha` would otherwise make new copies.
    if (orgMat && WaveAlpha() <= 0)
        PutBackMaterials();
}

void PlayerScanWaveAnimation::PutBackMaterials() {
    if (!orgMat)
        return;
    // Dropping the copies is their destruction: the renderer held the only references.
    if (engine::Renderer* renderer = mainRenderer.Get())
        renderer->SetSharedMaterials(*orgMat);
    orgMat.reset();
}

void PlayerScanWaveAnimation::Reset() {
    // Cancelled first, since a later update would copy the materials again.
    alphaTween.Cancel();
    PutBackMaterials();
}

void PlayerScanWaveAnimation::OnDestroy() {
    TriggerTarget::OnDestroy();
    alphaTween.Cancel();
    PutBackMaterials();
}
