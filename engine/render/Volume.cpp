/*
 * Blends named effects from several volumes into one overlay colour per name, then draws each as a
 * rectangle over the given pixels. Enabling and disabling a volume adds it to and removes it from
 * the render system. DrawBlended sorts the volumes by rising priority, folds each active effect
 * into a small table, and turns intensity times weight into alpha.
 */
#include "engine/render/Volume.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

float VolumeEffect::GetFloat(std::string_view key, float fallback) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
}

Color VolumeEffect::GetColor(std::string_view key, Color fallback) const {
    auto it = colors.find(key);
    return it == colors.end() ? fallback : it->second;
}

VolumeEffect& VolumeProfile::Add(const std::string& name) {
    VolumeEffect* found = nullptr;
    // An existing effect is returned as it is, so adding a name twice makes no duplicate. Each
    // effect has its own allocation, so references survive later additions.
    if (TryGet(name, found))
        return *found;
    effects_.push_back(std::make_unique<VolumeEffect>(name));
    return *effects_.back();
}

bool VolumeProfile::TryGet(std::string_view name, VolumeEffect*& out) {
    for (auto& effect : effects_)
        if (effect->name == name) {
            out = effect.get();
            return true;
        }
    out = nullptr;
    return false;
}

void Volume::OnEnable() {
    RenderSystem::Get().AddVolume(this);
}

void Volume::OnDisable() {
    if (auto* system = RenderSystem::TryGet())
        system->RemoveVolume(this);
}

void Volume::DrawBlended(const std::vector<Volume*>& volumes, Rect pixelRect, RenderContext& context) {
    // Few volumes and effects exist at once: a small linear blend table is enough.
    struct Blend {
        const std::string* name;
        float weight;
        Color color;
        float intensity;
    };
    Blend blends[16];
    int count = 0;
    // By priority, equal ones in the order given; sorted in place on the stack, so that a frame with
    // post-processing allocates nothing.
    Volume* fixed[16];
    std::vector<Volume*> spill;
    Volume** order = fixed;
    if (volumes.size() > std::size(fixed)) {
        spill = volumes;
        order = spill.data();
    } else {
        std::copy(volumes.begin(), volumes.end(), fixed);
    }
    const size_t volumeCount = volumes.size();
    // Insertion sort: the strict comparison stops at equal priorities, which keeps their given
    // order.
    for (size_t i = 1; i < volumeCount; ++i)
        for (size_t j = i; j > 0 && order[j]->priority < order[j - 1]->priority; --j)
            std::swap(order[j], order[j - 1]);
    for (size_t v = 0; v < volumeCount; ++v) {
        Volume* volume = order[v];
        float w = Mathf::Clamp01(volume->weight);
        if (!volume->profile)
            continue;
        for (auto& effect : volume->profile->effects()) {
            if (!effect->active)
                continue;
            Blend* blend = nullptr;
            for (int i = 0; i < count; ++i)
                if (*blends[i].name == effect->name)
                    blend = &blends[i];
            if (!blend) {
                // Once 16 names are in the table, further names are skipped, while those already
                // listed go on blending.
                if (count == 16)
                    continue;
                // The entry starts at the effect's own colour and intensity but weight 0, so the
                // first blend fades in strength without tinting towards black.
                blend = &blends[count++];
                *blend = {&effect->name, 0.0f, effect->GetColor("color"),
                          effect->GetFloat("intensity", 1.0f)};
            }
            // Two volumes at weight 0.5 take the blended weight from 0 to 0.5 and then 0.75. With
            // intensities 1 and 0 the blended intensity is 0.5, giving alpha 0.375.
            blend->weight = Mathf::Lerp(blend->weight, 1.0f, w);
            blend->color = Color::Lerp(blend->color, effect->GetColor("color"), w);
            blend->intensity = Mathf::Lerp(blend->intensity, effect->GetFloat("intensity", 1.0f), w);
        }
    }
    for (int i = 0; i < count; ++i) {
        Color c = blends[i].color;
        c.a = Mathf::Clamp01(blends[i].intensity) * blends[i].weight;
        if (c.a <= 0)
            continue;
        context.list->Record("post-processing", 0);
        Vector2 a{pixelRect.xMin(), pixelRect.yMin()}, b{pixelRect.xMax(), pixelRect.yMin()},
            d{pixelRect.xMin(), pixelRect.yMax()}, e{pixelRect.xMax(), pixelRect.yMax()};
        context.list->Quad(a, b, e, d, Color32(c));
    }
}

} // namespace engine
