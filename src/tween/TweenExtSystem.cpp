/*
 * Builds tweens for materials, sprites, constraints and rigid bodies, plus a timed wait matched to
 * a tween. Material calls without a property name pass on to the named form, which hands
 * TweenAdapter a start, an end and a setter. Every rigid-body move ends in TweenMove, which shifts
 * the body by small steps instead of writing the tween's value. Relative targets are worked out at
 * the call, from where the body is then. The wait only reads the tween's time and delay.
 */
#include "tween/TweenExtSystem.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Tracing.h"

#include "tween/TweenAdapter.h"

#include "engine/core/ParentConstraint.h"
#include "engine/core/PositionConstraint.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <any>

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

// The property name is copied into the lambda, since updates go on when the caller's string may be
// gone.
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

// One reading of the colour serves both ends, so only alpha differs between them. SetColor still
// writes all four channels, so changes made to red, green or blue during the tween are
// overwritten.
engine::Tween& TweenExtSystem::TweenAlpha(const MaterialPtr& material, const std::string& property,
                                          float to) {
    const Color now = material->GetColor(property);
    return NamedColor(material, property, now, WithAlpha(now, to));
}

// Built as a tween to range.y whose start alpha is then replaced: for {0.2, 0.8} the target alpha
// is 0.8 and the start 0.2. Red, green and blue come from the material at the call.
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
        // Read again at each update instead of captured, so z and w written from elsewhere
        // survive. With (1, 2, 3, 4) and a target of (5, 6), the value (3, 4) is written as (3, 4,
        // 3, 4).
        Vector4 whole = m.GetVector(property);
        whole.x = value.x;
        whole.y = value.y;
        m.SetVector(property, whole);
    });
}

engine::Tween& TweenExtSystem::TweenVector(const MaterialPtr& material, const std::string& property,
                                           Vector3 to) {
    const Vector4 now = material->GetVector(property);
    // Vector3(now) drops w, which the setter keeps by starting from the live vector.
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

// The tween is made on the game object, not on this renderer, which only supplies the start
// colour.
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
    // The tween is not kept, so its time and delay must be set before this call: 1 s plus a 0.5 s
    // delay gives 1500 ms.
    int32_t milliseconds = GameUtil::SecondsToMilliseconds(tween.time() + tween.delay());
    return engine::Delay(milliseconds, false, engine::Timing::Update, std::move(token));
}

namespace {
engine::Vector3 BodyPosition(const engine::phys3d::Rigidbody* body) {
    return body->transform()->position();
}
} // namespace

// Each update adds a share of the fixed direction to where the body is at that moment, so movement
// from elsewhere is kept, not undone. The tween supplies only the timing; its interpolated value
// is ignored. Going from x 2 to x 10 in 1 s, a 0.02 s frame moves the body by 8 * 0.02 = 0.16.
engine::Tween& TweenExtSystem::TweenMove(engine::phys3d::Rigidbody* body, engine::Vector3 to) {
    const engine::Vector3 from = BodyPosition(body);
    const engine::Vector3 direction = to - from;
    // The callback outlives this call, so it holds a Ref and checks it at each update instead of
    // keeping the raw pointer.
    engine::Ref<engine::phys3d::Rigidbody> ref(body);
    engine::Tween& tween = engine::TweenEngine::Get().Value(body->gameObject(), from, to, 1.0f);
    // The callback expects the tween's own pointer as its parameter; with any other type the cast
    // gives null and the body stays still.
    TweenExt::setOnUpdateParmaSelf(tween);
    tween.SetOnUpdateVector3([ref, direction](engine::Vector3, const engine::TweenParam& param) {
        engine::phys3d::Rigidbody* moved = ref.Get();
        const auto* self = std::any_cast<engine::Tween*>(&param);
        if (!moved || !self || !*self)
            return;
        // Read at each update, so a time set on the returned tween counts: with 2 s in place of 1
        // s, a 0.02 s frame gives a step of 0.01.
        const float duration = (*self)->time();
        // The clamp holds a frame longer than the whole tween to one full direction. A time of 0
        // gives a step of 0, which avoids dividing by it.
        const float step = duration > 0 ? std::clamp(engine::Time::deltaTime() / duration, 0.0f, 1.0f) : 0.0f;
        moved->MovePosition(BodyPosition(moved) + direction * step);
    });
    return tween;
}

// The other two components equal the body's own, so the direction is 0 there and the tween adds
// nothing on those axes.
engine::Tween& TweenExtSystem::TweenMoveX(engine::phys3d::Rigidbody* body, float to) {
    engine::Vector3 target = BodyPosition(body);
    target.x = to;
    return TweenMove(body, target);
}

engine::Tween& TweenExtSystem::TweenMoveY(engine::phys3d::Rigidbody* body, float to) {
    engine::Vector3 target = BodyPosition(body);
    target.y = to;
    return TweenMove(body, target);
}

engine::Tween& TweenExtSystem::TweenMoveZ(engine::phys3d::Rigidbody* body, float to) {
    engine::Vector3 target = BodyPosition(body);
    target.z = to;
    return TweenMove(body, target);
}

// Relative to the position at the call: a body at x 4 with an offset of 3 heads for 7.
engine::Tween& TweenExtSystem::TweenPosBy(engine::phys3d::Rigidbody* body, engine::Vector3 offset) {
    return TweenMove(body, BodyPosition(body) + offset);
}

engine::Tween& TweenExtSystem::TweenPosByX(engine::phys3d::Rigidbody* body, float offset) {
    return TweenPosBy(body, {offset, 0, 0});
}

engine::Tween& TweenExtSystem::TweenPosByY(engine::phys3d::Rigidbody* body, float offset) {
    return TweenPosBy(body, {0, offset, 0});
}

engine::Tween& TweenExtSystem::TweenPosByZ(engine::phys3d::Rigidbody* body, float offset) {
    return TweenPosBy(body, {0, 0, offset});
}

engine::Tween& TweenExtSystem::TweenLocalPosBy(engine::phys3d::Rigidbody* body, engine::Vector3 offset) {
    const engine::Transform* transform = body->transform();
    // Turns the offset into world axes once. A body at (1, 0, 0) facing world +x, with up +y and
    // offset (0, 0, 2), heads for (3, 0, 0); turning it later does not bend the path.
    const engine::Quaternion frame = engine::Quaternion::LookRotation(transform->forward(), transform->up());
    return TweenMove(body, transform->position() + frame * offset);
}

engine::Tween& TweenExtSystem::TweenLocalPosByX(engine::phys3d::Rigidbody* body, float offset) {
    return TweenLocalPosBy(body, {offset, 0, 0});
}

engine::Tween& TweenExtSystem::TweenLocalPosByY(engine::phys3d::Rigidbody* body, float offset) {
    return TweenLocalPosBy(body, {0, offset, 0});
}

// Local z is the body's forward, so a positive offset moves it ahead.
engine::Tween& TweenExtSystem::TweenLocalPosByZ(engine::phys3d::Rigidbody* body, float offset) {
    return TweenLocalPosBy(body, {0, 0, offset});
}

engine::Tween& TweenExtSystem::TracingTo(engine::Transform* follower, engine::Transform* target) {
    return Tracing::To(follower, target);
}
