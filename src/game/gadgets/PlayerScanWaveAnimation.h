#pragma once
// A trigger target that fades a scan wave in on its renderer when turned on and out when turned off,
// through the "_WaveAlpha" float of the material at its slot. The renderer works on its own material
// copies while the wave shows and gets its shared materials back once the wave is gone.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "tween/TweenID.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class PlayerScanWaveAnimation : public TriggerTarget {
public:
    static constexpr const char* WAVE_ALPHA = "_WaveAlpha";
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Renderer> mainRenderer;
    int matSlot = 1;
    TweenID alphaTween;
    std::optional<std::vector<std::shared_ptr<engine::Material>>> orgMat;

    void Activate() override;
    void DeActivate() override;
    void OnComplete();
    void Reset() override;
    void OnDestroy() override;

    // The wave's alpha; reading it makes the renderer's copies (0 without a material at the slot).
    float WaveAlpha();

private:
    engine::Material* WaveMaterial();
    void FadeTo(float alpha);
    void PutBackMaterials();
};
