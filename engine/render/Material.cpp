/*
 * Stores shader properties in one ordered map per value type, looked up by name. Reads never
 * insert: a missing key gives a default, while writes create the entry on first use. A texture
 * shares one slot with its scale and offset, so these three can be set in any order. Blending and
 * the alpha factor are built on the same maps, and the factor needs to tell an unset float from a
 * zero one.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Material::Material(std::string shader, std::string materialName)
    : name(std::move(materialName)), shader_(std::move(shader)) {}

const char* Material::mainTextureName() const {
    return shader_ == "Unlit/Texture" ? "_MainTex" : "_BaseMap";
}

namespace {
template <class Map, class V>
V Read(const Map& map, std::string_view key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
// Looks up by view first, so a key string is built only when the property is new; overwriting an
// existing one makes none.
template <class Map, class V>
void Write(Map& map, std::string_view key, const V& value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), value);
    else
        it->second = value;
}
} // namespace

Color Material::GetColor(std::string_view property) const {
    return Read(colors_, property, Color::black());
}
void Material::SetColor(std::string_view property, const Color& value) {
    Write(colors_, property, value);
}
float Material::GetFloat(std::string_view property) const {
    return Read(floats_, property, 0.0f);
}
void Material::SetFloat(std::string_view property, float value) {
    Write(floats_, property, value);
}
Vector4 Material::GetVector(std::string_view property) const {
    return Read(vectors_, property, Vector4::zero());
}
void Material::SetVector(std::string_view property, const Vector4& value) {
    Write(vectors_, property, value);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}
// A new slot starts with scale 1 and offset 0, so setting only the texture leaves its mapping
// plain.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> value) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        it = textures_.emplace(std::string(property), TextureSlot()).first;
    it->second.texture = std::move(value);
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}
// May create a slot with a null texture, which GetTexture reports just like a missing one.
void Material::SetTextureScale(std::string_view property, Vector2 value) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        it = textures_.emplace(std::string(property), TextureSlot()).first;
    it->second.scale = value;
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}
void Material::SetTextureOffset(std::string_view property, Vector2 value) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        it = textures_.emplace(std::string(property), TextureSlot()).first;
    it->second.offset = value;
}

// A property held by one side only blends against the default: a float of 4 found only in b gives
// 1 at t 0.25. Properties in neither input keep their values here, and the name, shader and
// alphaProperty are not touched.
void Material::Lerp(const Material& a, const Material& b, float t) {
    t = Mathf::Clamp01(t);
    // Collects the union of keys into a separate map, so the setters may insert into this material
    // during the loop even when it is also a or b.
    auto keys = [](const auto& x, const auto& y) {
        std::map<std::string, int, std::less<>> all;
        for (auto& [k, v] : x)
            all[k];
        for (auto& [k, v] : y)
            all[k];
        return all;
    };
    for (auto& [k, unused] : keys(a.colors_, b.colors_))
        SetColor(k, Color::LerpUnclamped(a.GetColor(k), b.GetColor(k), t));
    for (auto& [k, unused] : keys(a.floats_, b.floats_))
        SetFloat(k, Mathf::LerpUnclamped(a.GetFloat(k), b.GetFloat(k), t));
    for (auto& [k, unused] : keys(a.vectors_, b.vectors_))
        SetVector(k, Vector4::LerpUnclamped(a.GetVector(k), b.GetVector(k), t));
    for (auto& [k, unused] : keys(a.textures_, b.textures_)) {
        SetTexture(k, t < 0.5f ? a.GetTexture(k) : b.GetTexture(k));
        SetTextureScale(k, Vector2::LerpUnclamped(a.GetTextureScale(k), b.GetTextureScale(k), t));
        SetTextureOffset(k, Vector2::LerpUnclamped(a.GetTextureOffset(k), b.GetTextureOffset(k), t));
    }
}

float Material::AlphaFactor() const {
    if (alphaProperty.empty())
        return 1.0f;
    // Searches the map directly because GetFloat gives 0 for an unset property, which would make
    // the drawing fully transparent. NaN also counts as no factor, since clamp would let it
    // through.
    const auto found = floats_.find(alphaProperty);
    if (found == floats_.end() || std::isnan(found->second))
        return 1.0f;
    return std::clamp(found->second, 0.0f, 1.0f);
}

// The copy has its own property maps but shares the texture objects. Instantiating an instance
// adds the suffix again.
std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

} // namespace engine
