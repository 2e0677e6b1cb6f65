#include "tween/TweenExtSystem.h"

#include "DrumelRunTime/GameUtil.h"

#include "tween/TweenAdapter.h"

#include "engine/core/ParentConstraint.h"
#include "engine/core/PositionConstraint.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::Material;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

engine::Tween& NamedColor(const TweenExtSystem::MaterialPtr& material, const std::string& property,
                          Color from, Color to) {
    return TweenAdapter::Start(material, from, to,
                               [property](Material& m, Color value) { m.SetColor(property, value); });
}

engine::Tween& NamedFloat(const TweenExtSystem::MaterialPtr& material, const std::string& property,
                          float from, float to) {
    return TweenAdapter::Start(material, from, to,
                               [property](Material& m, float value) { m.SetFloat(property, value); });
}

} // namespace

engine::Tween& TweenExtSystem::TweenColor(const MaterialPtr& material, Color to) {
    return TweenColor(material, Material::kMainColor, to);
}

engine::Tween& TweenExtSystem::TweenColor(const MaterialPtr& material, const std::string& property,
                                          Color to) {
    return NamedColor(material, property, material->GetColor(property), to);
}

engine::Tween& TweenExtSystem::TweenAlpha(const MaterialPtr& material, float to) {
    return TweenAlpha(material, Material::kMainColor, to);
}

engine::Tween& TweenExtSystem::TweenAlpha(const MaterialPtr& material, Vector2 range) {
    return TweenAlpha(material, Material::kMainColor, range);
}

engine::Tween& TweenExtSystem::TweenAlpha(const MaterialPtr& material, const std::string& property,
                                          float to) {
    const Color now = material->GetColor(property);
    return NamedColor(material, property, now, WithAlpha(now, to));
}

engine::Tween& TweenExtSystem::TweenAlpha(const MaterialPtr& material, const std::string& property,
                                          Vector2 range) {
    return TweenExt::setFromAlpha(TweenAlpha(material, property, range.y), range.x);
}

engine::Tween& TweenExtSystem::TweenFloat(const MaterialPtr& material, const std::string& property,
                                          float to) {
    return NamedFloat(material, property, material->GetFloat(property), to);
}

engine::Tween& TweenExtSystem::TweenFloat(const MaterialPtr& material, const std::string& property,
                                          Vector2 range) {
    return NamedFloat(material, property, range.x, range.y);
}

engine::Tween& TweenExtSystem::TweenVector(const MaterialPtr& material, const std::string& property,
                                           Vector2 to) {
    const Vector4 now = material->GetVector(property);
    return TweenAdapter::Start(material, Vector2(now.x, now.y), to, [property](Material& m, Vector2 value) {
        Vector4 whole = m.GetVector(property);
        whole.x = value.x;
        whole.y = value.y;
        m.SetVector(property, whole);
    });
}

engine::Tween& TweenExtSystem::TweenVector(const MaterialPtr& material, const std::string& property,
                                           Vector3 to) {
    const Vector4 now = material->GetVector(property);
    return TweenAdapter::Start(material, Vector3(now), to, [property](Material& m, Vector3 value) {
        Vector4 whole = m.GetVector(property);
        whole.x = value.x;
        whole.y = value.y;
        whole.z = value.z;
        m.SetVector(property, whole);
    });
}

engine::Tween& TweenExtSystem::TweenTextureScale(const MaterialPtr& material, const std::string& property,
                                                 Vector2 to) {
    return TweenAdapter::Start(
        material, material->GetTextureScale(property), to,
        [property](Material& m, Vector2 value) { m.SetTextureScale(property, value); });
}

engine::Tween& TweenExtSystem::TweenTextureOffset(const MaterialPtr& material, const std::string& property,
                                                  Vector2 offset) {
    return TweenAdapter::Start(
        material, material->GetTextureOffset(property), offset,
        [property](Material& m, Vector2 value) { m.SetTextureOffset(property, value); });
}

engine::Tween& TweenExtSystem::TweenTextureScale(const MaterialPtr& material, Vector2 to) {
    return TweenTextureScale(material, kBaseMap, to);
}

engine::Tween& TweenExtSystem::TweenTextureOffset(const MaterialPtr& material, Vector2 offset) {
    return TweenTextureOffset(material, kBaseMap, offset);
}

engine::Tween& TweenExtSystem::TweenColor(engine::SpriteRenderer* sprite, Color to) {
    return TweenAdapter::Make(sprite->gameObject(), sprite->color, to, TweenAdapterKind::Library);
}

engine::Tween& TweenExtSystem::TweenAlpha(engine::SpriteRenderer* sprite, float to) {
    return TweenColor(sprite, WithAlpha(sprite->color, to));
}

engine::Tween& TweenExtSystem::TweenOffset(engine::PositionConstraint* constraint, Vector3 to) {
    return TweenAdapter::Start(
        constraint, constraint->translationOffset, to, TweenAdapterKind::Toolkit,
        [](engine::PositionConstraint& c, Vector3 value) { c.translationOffset = value; });
}

engine::Tween& TweenExtSystem::TweenWeight(engine::ParentConstraint* constraint, float to) {
    return TweenAdapter::Start(constraint, constraint->weight, to, TweenAdapterKind::Toolkit,
                               [](engine::ParentConstraint& c, float value) { c.weight = value; });
}

engine::Tween& TweenExtSystem::TweenWeight(engine::PositionConstraint* constraint, float to) {
    return TweenAdapter::Start(constraint, constraint->weight, to, TweenAdapterKind::Toolkit,
                               [](engine::PositionConstraint& c, float value) { c.weight = value; });
}

engine::DelayAwaiter TweenExtSystem::GetUnitTask(const engine::Tween& tween) {
    return GetUnitTask(tween, engine::CancellationToken());
}

engine::DelayAwaiter TweenExtSystem::GetUnitTask(const engine::Tween& tween,
                                                 const engine::CancellationTokenSource* source) {
    return GetUnitTask(tween, source ? source->Token() : engine::CancellationToken());
}

engine::DelayAwaiter TweenExtSystem::GetUnitTask(const engine::Tween& tween,
                                                 engine::CancellationToken token) {
    int32_t milliseconds = GameUtil::SecondsToMilliseconds(tween.time() + tween.delay());
    return engine::Delay(milliseconds, false, engine::Timing::Update, std::move(token));
}
