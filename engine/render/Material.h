#pragma once
// A shader name with named colours, floats, 4-vectors and textures (each texture with a scale and an
// offset). Unset properties read as defaults: black, 0, a zero vector, no texture, scale 1, offset 0.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

class Material {
public:
    explicit Material(std::string shader = "Universal Render Pipeline/Unlit", std::string name = "Material");

    std::string name;
    // A float property whose value, clamped to 0..1, multiplies the drawn alpha (a fade such as
    // "_WaveAlpha"); empty for none. An unset property leaves the alpha as it is.
    std::string alphaProperty;
    const std::string& shader() const { return shader_; }

    // "_MainTex" for the classic unlit texture shader, "_BaseMap" otherwise.
    const char* mainTextureName() const;
    static constexpr const char* kMainColor = "_BaseColor";

    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& value) { SetColor(kMainColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(mainTextureName()); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture(mainTextureName(), std::move(value)); }

    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    Vector4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> value);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 value);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 value);

    bool HasColor(std::string_view property) const { return colors_.count(property) != 0; }
    bool HasFloat(std::string_view property) const { return floats_.count(property) != 0; }
    // The factor `alphaProperty` puts on the drawn alpha: 1 without one.
    float AlphaFactor() const;

    // Every property of either, blended: colours, floats and vectors by t; textures switch at t = 0.5.
    void Lerp(const Material& a, const Material& b, float t);
    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

} // namespace engine
