#pragma once
// A post-processing volume: a profile of named effects with float and colour parameters. Global
// volumes blend by priority (low first) and weight; each active effect draws as a full-screen overlay
// whose strength is the blended weight.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RenderContext;

class VolumeEffect {
public:
    explicit VolumeEffect(std::string name) : name(std::move(name)) {}
    std::string name;
    bool active = true;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;

    float GetFloat(std::string_view key, float fallback = 0) const;
    Color GetColor(std::string_view key, Color fallback = Color::black()) const;
};

class VolumeProfile {
public:
    VolumeEffect& Add(const std::string& name);
    // False (and `out` null) when the profile has no effect of that name.
    bool TryGet(std::string_view name, VolumeEffect*& out);
    const std::vector<std::unique_ptr<VolumeEffect>>& effects() const { return effects_; }

private:
    std::vector<std::unique_ptr<VolumeEffect>> effects_;
};

class Volume final : public Behaviour {
public:
    bool isGlobal = true;
    // 0..1.
    float weight = 1.0f;
    float priority = 0.0f;
    std::shared_ptr<VolumeProfile> profile = std::make_shared<VolumeProfile>();

    void OnEnable() override;
    void OnDisable() override;

    // Overlay colour of an effect: its "color" parameter (black when unset) with alpha = "intensity"
    // (1 when unset) × the blended weight.
    static void DrawBlended(const std::vector<Volume*>& volumes, Rect pixelRect, RenderContext& context);
};

} // namespace engine
