/*
 * Builds the toolkit's tweens on top of the engine's. Transform helpers work out a goal when
 * called and pass it to the shared TweenEngine, while UI properties go through TweenAdapter, which
 * writes one member or colour at each update. Tween helpers return the tween by reference, so
 * time, easing, binding or a handle can be chained on. The start and range setters rely on how
 * values are packed into four parts: a float in x, a colour as red, green, blue, alpha. For its
 * Toolkit kind the adapter calls back into the value tweens near the end.
 */
#include "tween/TweenExt.h"

#include "tween/SequenceTween.h"
#include "tween/TweenAdapter.h"
#include "tween/TweenManualTime.h"
#include "tween/TweenSeq.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

TweenEngine& Tweens() {
    return TweenEngine::Get();
}

// The goal is fixed from the position at this call, not from where the transform is when the tween
// first runs: at x = 2 an offset of 3 gives a goal of 5. The same `local` flag picks both the
// position read and the space moved in; if the two differed, a child of a moved parent would head
// for the wrong place.
engine::Tween& MoveBy(Transform* transform, int axis, float offset, float time, bool local) {
    const Vector3 now = local ? transform->localPosition() : transform->position();
    return Tweens().MoveAxis(transform, axis, now[axis] + offset, time, local);
}

// Multiplies the scale the axis has at this call: 2 with a factor of 1.5 goes to 3. An axis at
// zero stays at zero whatever the factor.
engine::Tween& ScaleBy(Transform* transform, int axis, float factor, float time) {
    return Tweens().ScaleAxis(transform, axis, transform->localScale()[axis] * factor, time);
}

// Reads the whole position, replaces one axis and writes it back, so the other two keep their
// values in the chosen space. Under a rotated parent, setting one world axis can change several
// local ones.
void SetAxis(Transform* transform, int axis, float value, bool local) {
    Vector3 p = local ? transform->localPosition() : transform->position();
    p[axis] = value;
    local ? transform->SetLocalPosition(p) : transform->SetPosition(p);
}

// G is the component type looked up on the object, so one body serves both the general graphic and
// the text label.
template <class G>
engine::Tween& GraphicAlpha(GameObject* object, float to, float time) {
    G* graphic = object->GetComponent<G>();
    // With no graphic there is no alpha to start from, so the start equals the goal and the tween
    // just runs out its time without writing.
    const float from = graphic ? graphic->color.a : to;
    // The adapter binds the tween to the graphic's object, and passes null when there is no
    // graphic. SetObject ties it to the given object in both cases, and SetTime replaces the 1 s
    // of the Library kind.
    return TweenAdapter::Start(graphic, from, to, TweenAdapterKind::Library,
                               [](G& g, float alpha) { g.color.a = alpha; })
        .SetObject(object)
        .SetTime(time);
}

} // namespace

engine::Tween& TweenExt::setTweenId(engine::Tween& tween, TweenID& handle) {
    // Cancelling has to come before the new id is stored, because after the assignment the handle
    // no longer knows the old one.
    handle.Cancel();
    handle = TweenID(tween.id());
    return tween;
}

TweenSeq& TweenExt::setTweenId(TweenSeq& sequence, TweenID& handle) {
    handle = TweenID(sequence.id());
    return sequence;
}

// The ratio is passed on as given; unlike AddRatio, nothing here checks that it lies between 0 and
// 1.
engine::Tween& TweenExt::GoToRatio(engine::Tween& tween, float ratio) {
    Tweens().GoToRatio(tween, ratio);
    return tween;
}

// Moves the tween by a share of its full time, forwards or, with a negative ratio, backwards. For
// a 2 s tween that has run 0.5 s, a ratio of 0.25 gives 0.5 + 0.25 * 2 = 1 s, so it jumps to ratio
// 0.5.
engine::Tween& TweenExt::AddRatio(engine::Tween& tween, float ratio) {
    const float passed = tween.passed() + ratio * tween.time();
    // A jump that would land on or beyond either end is dropped, not clamped, so the tween stays
    // where it was. The strict bounds also keep a tween of zero time away from the division.
    if (passed > 0.0f && passed < tween.time())
        Tweens().GoToRatio(tween, passed / tween.time());
    return tween;
}

// A float tween carries its value in x, so the other three parts are filled with zero.
engine::Tween& TweenExt::startFrom(engine::Tween& tween, float start) {
    Tweens().StartFrom(tween, {start, 0, 0, 0});
    return tween;
}

engine::Tween& TweenExt::startFrom(engine::Tween& tween, Vector3 start) {
    Tweens().StartFrom(tween, Vector4(start));
    return tween;
}

// Alpha goes into the fourth part, the same one that setFromAlpha replaces.
engine::Tween& TweenExt::startFrom(engine::Tween& tween, Color start) {
    Tweens().StartFrom(tween, {start.r, start.g, start.b, start.a});
    return tween;
}

// Here range.x is the start and range.y the goal, so (0.2, 0.8) runs from 0.2 to 0.8. It suits
// float tweens: on a vector or colour tween the other parts of both ends would become zero.
engine::Tween& TweenExt::setRange(engine::Tween& tween, Vector2 range) {
    return tween.SetFrom({range.x, 0, 0, 0}).SetTo({range.y, 0, 0, 0});
}

engine::Tween& TweenExt::flip(engine::Tween& tween) {
    // The copy is needed because SetFrom overwrites the start before SetTo reads it; without it
    // both ends would hold the old goal.
    const Vector4 from = tween.from();
    return tween.SetFrom(tween.to()).SetTo(from);
}

// Changes the alpha of a colour tween's start alone; its red, green and blue, and the whole goal,
// stay as they were.
engine::Tween& TweenExt::setFromAlpha(engine::Tween& tween, float alpha) {
    Vector4 from = tween.from();
    from.w = alpha;
    return tween.SetFrom(from);
}

// Passes the tween's own address as the update parameter, so an update callback that takes the
// parameter can reach the tween it runs for. The pointer is of use only as long as that tween
// exists.
engine::Tween& TweenExt::setOnUpdateParmaSelf(engine::Tween& tween) {
    return tween.SetOnUpdateParam(&tween);
}

engine::Tween& TweenExt::bind(engine::Tween& tween, GameObject* object) {
    return tween.SetObject(object);
}

engine::Tween& TweenExt::bind(engine::Tween& tween, engine::Component* object) {
    // A null component is accepted and binds the tween to a null object.
    return tween.SetObject(object ? object->gameObject() : nullptr);
}

engine::Tween& TweenExt::UseStopMotion(engine::Tween& tween) {
    // The manual clock is set up before the tween is switched over to it.
    TweenManualTime::LazyInit();
    return tween.SetUseManualTime(true);
}

// Returns the tween and not the sequence, so a chain goes on configuring the tween after it has
// been added. JoinTo does the same.
engine::Tween& TweenExt::AppendTo(engine::Tween& tween, SequenceTween& sequence) {
    sequence.AppendTween(tween);
    return tween;
}

engine::Tween& TweenExt::JoinTo(engine::Tween& tween, SequenceTween& sequence) {
    sequence.JoinTween(tween);
    return tween;
}

engine::Tween& TweenExt::TweenPos(Transform* transform, Vector3 to, float time) {
    return Tweens().Move(transform, to, time);
}

// The z of the goal is read once, at this call, so the transform must not be null.
engine::Tween& TweenExt::TweenPos(Transform* transform, Vector2 to, float time) {
    return Tweens().Move(transform, {to.x, to.y, transform->position().z}, time);
}

// The trailing true selects local space; the rotation helpers below use it in the same way.
engine::Tween& TweenExt::TweenLocalPos(Transform* transform, Vector3 to, float time) {
    return Tweens().Move(transform, to, time, true);
}

// Axis numbers are 0 for x, 1 for y and 2 for z, here and in the rotation and scale helpers.
engine::Tween& TweenExt::TweenPosX(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 0, to, time);
}

engine::Tween& TweenExt::TweenPosY(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 1, to, time);
}

engine::Tween& TweenExt::TweenPosZ(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 2, to, time);
}

engine::Tween& TweenExt::TweenLocalPosX(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 0, to, time, true);
}

engine::Tween& TweenExt::TweenLocalPosY(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 1, to, time, true);
}

engine::Tween& TweenExt::TweenLocalPosZ(Transform* transform, float to, float time) {
    return Tweens().MoveAxis(transform, 2, to, time, true);
}

// The offset is added to the world position and the move runs in world space, so a turned or
// scaled parent does not affect the distance.
engine::Tween& TweenExt::TweenPosBy(Transform* transform, Vector3 offset, float time) {
    return Tweens().Move(transform, transform->position() + offset, time);
}

engine::Tween& TweenExt::TweenPosByX(Transform* transform, float offset, float time) {
    return MoveBy(transform, 0, offset, time, false);
}

engine::Tween& TweenExt::TweenPosByY(Transform* transform, float offset, float time) {
    return MoveBy(transform, 1, offset, time, false);
}

engine::Tween& TweenExt::TweenPosByZ(Transform* transform, float offset, float time) {
    return MoveBy(transform, 2, offset, time, false);
}

// Reads the local position and moves in local space; both have to change together if either does.
engine::Tween& TweenExt::TweenLocalPosBy(Transform* transform, Vector3 offset, float time) {
    return Tweens().Move(transform, transform->localPosition() + offset, time, true);
}

engine::Tween& TweenExt::TweenLocalPosByX(Transform* transform, float offset, float time) {
    return MoveBy(transform, 0, offset, time, true);
}

engine::Tween& TweenExt::TweenLocalPosByY(Transform* transform, float offset, float time) {
    return MoveBy(transform, 1, offset, time, true);
}

engine::Tween& TweenExt::TweenLocalPosByZ(Transform* transform, float offset, float time) {
    return MoveBy(transform, 2, offset, time, true);
}

engine::Tween& TweenExt::TweenAngle(Transform* transform, Vector3 euler, float time) {
    return Tweens().Rotate(transform, euler, time);
}

engine::Tween& TweenExt::TweenAngleLocal(Transform* transform, Vector3 euler, float time) {
    return Tweens().Rotate(transform, euler, time, true);
}

engine::Tween& TweenExt::TweenAngleX(Transform* transform, float degrees, float time) {
    return Tweens().RotateAxis(transform, 0, degrees, time);
}

engine::Tween& TweenExt::TweenAngleY(Transform* transform, float degrees, float time) {
    return Tweens().RotateAxis(transform, 1, degrees, time);
}

engine::Tween& TweenExt::TweenAngleZ(Transform* transform, float degrees, float time) {
    return Tweens().RotateAxis(transform, 2, degrees, time);
}

engine::Tween& TweenExt::TweenRotateAround(Transform* transform, Vector3 axis, float degrees, float time) {
    return Tweens().RotateAround(transform, axis, degrees, time);
}

engine::Tween& TweenExt::TweenRotateAroundLocal(Transform* transform, Vector3 axis, float degrees,
                                                float time) {
    return Tweens().RotateAround(transform, axis, degrees, time, true);
}

engine::Tween& TweenExt::TweenScale(Transform* transform, Vector3 to, float time) {
    return Tweens().Scale(transform, to, time);
}

engine::Tween& TweenExt::TweenScaleX(Transform* transform, float to, float time) {
    return Tweens().ScaleAxis(transform, 0, to, time);
}

engine::Tween& TweenExt::TweenScaleY(Transform* transform, float to, float time) {
    return Tweens().ScaleAxis(transform, 1, to, time);
}

engine::Tween& TweenExt::TweenScaleZ(Transform* transform, float to, float time) {
    return Tweens().ScaleAxis(transform, 2, to, time);
}

// Scales all three axes by one factor and so keeps their proportions: (1, 2, 1) with 1.5 goes to
// (1.5, 3, 1.5).
engine::Tween& TweenExt::TweenScaleBy(Transform* transform, float factor, float time) {
    return Tweens().Scale(transform, transform->localScale() * factor, time);
}

engine::Tween& TweenExt::TweenScaleByX(Transform* transform, float factor, float time) {
    return ScaleBy(transform, 0, factor, time);
}

engine::Tween& TweenExt::TweenScaleByY(Transform* transform, float factor, float time) {
    return ScaleBy(transform, 1, factor, time);
}

engine::Tween& TweenExt::TweenScaleByZ(Transform* transform, float factor, float time) {
    return ScaleBy(transform, 2, factor, time);
}

// Tweens the anchored position, not the world position that the Transform overload moves, so the
// static type of the pointer decides which is meant. The z of the goal is dropped. The start is
// read from the rect at this call, so the rect must not be null.
engine::Tween& TweenExt::TweenPos(engine::ui::RectTransform* rect, Vector3 to, float time) {
    return TweenAdapter::Member(rect, &engine::ui::RectTransform::anchoredPosition, Vector2(to.x, to.y),
                                TweenAdapterKind::Library)
        .SetTime(time);
}

// Rotation has no UI form of its own, so this goes to the Transform overload, as the other rect
// helpers for rotation and scale do.
engine::Tween& TweenExt::TweenAngle(engine::ui::RectTransform* rect, Vector3 euler, float time) {
    return TweenAngle(rect->transform(), euler, time);
}

engine::Tween& TweenExt::TweenRotateAroundLocal(engine::ui::RectTransform* rect, Vector3 axis, float degrees,
                                                float time) {
    return TweenRotateAroundLocal(rect->transform(), axis, degrees, time);
}

engine::Tween& TweenExt::TweenScale(engine::ui::RectTransform* rect, Vector3 to, float time) {
    return TweenScale(rect->transform(), to, time);
}

// The start is the size delta at this call, and the tween writes the whole vector at each update,
// so other changes to either part are overwritten while it runs.
engine::Tween& TweenExt::TweenSize(engine::ui::RectTransform* rect, Vector2 to, float time) {
    return TweenAdapter::Member(rect, &engine::ui::RectTransform::sizeDelta, to, TweenAdapterKind::Library)
        .SetTime(time);
}

// Writes the group's single alpha value and leaves the colours of the graphics alone, unlike the
// rect overload below.
engine::Tween& TweenExt::TweenAlpha(engine::ui::CanvasGroup* group, float to, float time) {
    return TweenAdapter::Member(group, &engine::ui::CanvasGroup::alpha, to, TweenAdapterKind::Library)
        .SetTime(time);
}

engine::Tween& TweenExt::TweenAlpha(engine::ui::RectTransform* rect, float to, float time) {
    return GraphicAlpha<engine::ui::Graphic>(rect->gameObject(), to, time);
}

// Looks for a Text where TweenAlpha takes a Graphic, so an object whose only graphic is an image
// is left unchanged.
engine::Tween& TweenExt::TweenAlphaText(engine::ui::RectTransform* rect, float to, float time) {
    return GraphicAlpha<engine::ui::Text>(rect->gameObject(), to, time);
}

engine::Tween& TweenExt::TextAlpha(GameObject* object, float to, float time) {
    return GraphicAlpha<engine::ui::Text>(object, to, time);
}

// The transform must not be null. Black is also a valid material colour, so a caller can't tell
// from the result that the renderer or material was absent.
Color TweenExt::MaterialColor(Transform* transform) {
    auto* renderer = transform->gameObject()->GetComponent<engine::Renderer>();
    if (!renderer)
        return Color::black();
    // Reading must not make an instance: the instance, when there is one, is what draws.
    auto material = renderer->hasInstance() ? renderer->material() : renderer->sharedMaterial();
    return material ? material->color() : Color::black();
}

// No duration is passed to the follow tweens: smoothTime and maxSpeed set the pace here, and speed
// alone in FollowLinear.
engine::Tween& TweenExt::FollowDamp(Transform* transform, Transform* target, engine::FollowProperty property,
                                    float smoothTime, float maxSpeed) {
    return Tweens().FollowDamp(transform, target, property, smoothTime, maxSpeed);
}

engine::Tween& TweenExt::FollowLinear(Transform* transform, Transform* target,
                                      engine::FollowProperty property, float speed) {
    return Tweens().FollowLinear(transform, target, property, speed);
}

engine::Tween& TweenExt::FollowSpring(Transform* transform, Transform* target,
                                      engine::FollowProperty property, float smoothTime, float maxSpeed,
                                      float friction, float accelRate) {
    return Tweens().FollowSpring(transform, target, property, smoothTime, maxSpeed, friction, accelRate);
}

engine::Tween& TweenExt::FollowBounceOut(Transform* transform, Transform* target,
                                         engine::FollowProperty property, float smoothTime, float maxSpeed,
                                         float friction, float accelRate, float hitDamping) {
    return Tweens().FollowBounceOut(transform, target, property, smoothTime, maxSpeed, friction, accelRate,
                                    hitDamping);
}

// The setters act at once and start no tween. SetAxis gets false for world space here and true in
// the local versions.
void TweenExt::SetPosX(Transform* transform, float x) {
    SetAxis(transform, 0, x, false);
}

void TweenExt::SetPosY(Transform* transform, float y) {
    SetAxis(transform, 1, y, false);
}

void TweenExt::SetPosZ(Transform* transform, float z) {
    SetAxis(transform, 2, z, false);
}

void TweenExt::SetLocalPosX(Transform* transform, float x) {
    SetAxis(transform, 0, x, true);
}

void TweenExt::SetLocalPosY(Transform* transform, float y) {
    SetAxis(transform, 1, y, true);
}

void TweenExt::SetLocalPosZ(Transform* transform, float z) {
    SetAxis(transform, 2, z, true);
}

// The component is dereferenced to find its object, so it must not be null; the GameObject
// overloads do let null through. The callback is moved on to the engine.
engine::Tween& TweenExt::After(engine::Component* behaviour, float delay,
                               engine::TweenCallback<void()> callback) {
    return Tweens().DelayedCall(behaviour->gameObject(), delay, std::move(callback));
}

engine::Tween& TweenExt::After(engine::Component* behaviour, float delay,
                               engine::TweenCallback<void(const engine::TweenParam&)> callback) {
    return Tweens().DelayedCall(behaviour->gameObject(), delay, std::move(callback));
}

// The check runs only for a real object. Null skips it and is passed on as the object of the
// delayed call.
engine::Tween& TweenExt::After(GameObject* object, float delay, engine::TweenCallback<void()> callback) {
    if (object)
        object->CheckAlive();
    return Tweens().DelayedCall(object, delay, std::move(callback));
}

engine::Tween& TweenExt::After(GameObject* object, float delay,
                               engine::TweenCallback<void(const engine::TweenParam&)> callback) {
    if (object)
        object->CheckAlive();
    return Tweens().DelayedCall(object, delay, std::move(callback));
}

// The delayed call calls back on completion, so it takes both settings: the repeat count of -1
// keeps it going without end, and completing on each repeat makes the callback run every round.
// Keep the returned tween's id if it has to be stopped before the object goes.
engine::Tween& TweenExt::Every(engine::Component* behaviour, float delay,
                               engine::TweenCallback<void()> callback) {
    return Tweens()
        .DelayedCall(behaviour->gameObject(), delay, std::move(callback))
        .SetRepeat(-1)
        .SetOnCompleteOnRepeat(true);
}

// The component overloads only find the object and pass the work to the GameObject ones, so the
// component must not be null.
engine::Tween& TweenExt::Tween(engine::Component* behaviour, Vector2 range) {
    return Tween(behaviour->gameObject(), range);
}

engine::Tween& TweenExt::Tween(engine::Component* behaviour, float from, float to) {
    return Tween(behaviour->gameObject(), from, to);
}

engine::Tween& TweenExt::Tween(engine::Component* behaviour, Color from, Color to) {
    return Tween(behaviour->gameObject(), from, to);
}

engine::Tween& TweenExt::Tween(engine::Component* behaviour, Vector3 from, Vector3 to) {
    return Tween(behaviour->gameObject(), from, to);
}

engine::Tween& TweenExt::Tween(engine::Component* behaviour, Vector2 from, Vector2 to) {
    return Tween(behaviour->gameObject(), from, to);
}

// Reads the vector as start and goal of a float tween: (0, 1) runs one float from 0 to 1. To tween
// a Vector2 itself, use the overload with two vectors.
engine::Tween& TweenExt::Tween(GameObject* object, Vector2 range) {
    return Tween(object, range.x, range.y);
}

// A null object is allowed and skips the check. The adapter's Toolkit kind ends up in these
// overloads, so changing kValueTweenTime also changes the length of its property tweens.
engine::Tween& TweenExt::Tween(GameObject* object, float from, float to) {
    if (object)
        object->CheckAlive();
    return Tweens().Value(object, from, to, kValueTweenTime);
}

engine::Tween& TweenExt::Tween(GameObject* object, Color from, Color to) {
    if (object)
        object->CheckAlive();
    return Tweens().Value(object, from, to, kValueTweenTime);
}

engine::Tween& TweenExt::Tween(GameObject* object, Vector3 from, Vector3 to) {
    if (object)
        object->CheckAlive();
    return Tweens().Value(object, from, to, kValueTweenTime);
}

engine::Tween& TweenExt::Tween(GameObject* object, Vector2 from, Vector2 to) {
    if (object)
        object->CheckAlive();
    return Tweens().Value(object, from, to, kValueTweenTime);
}

TweenSeq& TweenExt::TweenJump(Transform* transform, Vector3 target, float /*height*/, float time) {
    // Each axis is a tween of its own, which lets y have its own ease and loop while x and z share
    // the full time.
    TweenSeq& sequence = TweenSeq::Create();
    sequence.append(TweenPosX(transform, target.x, time));
    sequence.join(TweenPosZ(transform, target.z, time));
    sequence.join(
        TweenPosY(transform, target.z, time * 0.5f).SetLoopPingPong(1).SetEase(engine::Easing::OutSine));
    return sequence;
}
