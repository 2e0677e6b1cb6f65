#pragma once
// The toolkit's tween operations: binding tweens to handles, ratio jumps and start values, and the
// static helpers that start transform, value, follow and delayed-call tweens.

#include "tween/TweenID.h"

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class Component;
class GameObject;
class Transform;
namespace ui {
class CanvasGroup;
class RectTransform;
} // namespace ui
} // namespace engine

class SequenceTween;
class TweenSeq;

class TweenExt {
public:
    TweenExt() = delete;

    // Cancels what the handle held, then stores the tween's id (not paused).
    static engine::Tween& setTweenId(engine::Tween& tween, TweenID& handle);
    // Stores the sequence's id without cancelling what the handle held.
    static TweenSeq& setTweenId(TweenSeq& sequence, TweenID& handle);
    static engine::Tween& GoToRatio(engine::Tween& tween, float ratio);
    static engine::Tween& AddRatio(engine::Tween& tween, float ratio);
    static engine::Tween& startFrom(engine::Tween& tween, float start);
    static engine::Tween& startFrom(engine::Tween& tween, engine::Vector3 start);
    static engine::Tween& startFrom(engine::Tween& tween, engine::Color start);
    static engine::Tween& setRange(engine::Tween& tween, engine::Vector2 range);
    static engine::Tween& flip(engine::Tween& tween);
    static engine::Tween& setFromAlpha(engine::Tween& tween, float alpha);
    static engine::Tween& setOnUpdateParmaSelf(engine::Tween& tween);
    static engine::Tween& bind(engine::Tween& tween, engine::GameObject* object);
    static engine::Tween& bind(engine::Tween& tween, engine::Component* object);
    // Steps the tween by the manual clock: still between steps, then 0.1 s ten times a second.
    static engine::Tween& UseStopMotion(engine::Tween& tween);
    static engine::Tween& AppendTo(engine::Tween& tween, SequenceTween& sequence);
    static engine::Tween& JoinTo(engine::Tween& tween, SequenceTween& sequence);

    static engine::Tween& TweenPos(engine::Transform* transform, engine::Vector3 to, float time);
    // World x and y; z keeps the value it has now.
    static engine::Tween& TweenPos(engine::Transform* transform, engine::Vector2 to, float time);
    static engine::Tween& TweenLocalPos(engine::Transform* transform, engine::Vector3 to, float time);
    static engine::Tween& TweenPosX(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenPosY(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenPosZ(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenLocalPosX(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenLocalPosY(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenLocalPosZ(engine::Transform* transform, float to, float time);
    // Relative forms: the target is the value now plus the offset.
    static engine::Tween& TweenPosBy(engine::Transform* transform, engine::Vector3 offset, float time);
    static engine::Tween& TweenPosByX(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenPosByY(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenPosByZ(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenLocalPosBy(engine::Transform* transform, engine::Vector3 offset, float time);
    static engine::Tween& TweenLocalPosByX(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenLocalPosByY(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenLocalPosByZ(engine::Transform* transform, float offset, float time);
    static engine::Tween& TweenAngle(engine::Transform* transform, engine::Vector3 euler, float time);
    static engine::Tween& TweenAngleLocal(engine::Transform* transform, engine::Vector3 euler, float time);
    static engine::Tween& TweenAngleX(engine::Transform* transform, float degrees, float time);
    static engine::Tween& TweenAngleY(engine::Transform* transform, float degrees, float time);
    static engine::Tween& TweenAngleZ(engine::Transform* transform, float degrees, float time);
    static engine::Tween& TweenRotateAround(engine::Transform* transform, engine::Vector3 axis, float degrees,
                                            float time);
    static engine::Tween& TweenRotateAroundLocal(engine::Transform* transform, engine::Vector3 axis,
                                                 float degrees, float time);
    static engine::Tween& TweenScale(engine::Transform* transform, engine::Vector3 to, float time);
    static engine::Tween& TweenScaleX(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenScaleY(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenScaleZ(engine::Transform* transform, float to, float time);
    static engine::Tween& TweenScaleBy(engine::Transform* transform, float factor, float time);
    static engine::Tween& TweenScaleByX(engine::Transform* transform, float factor, float time);
    static engine::Tween& TweenScaleByY(engine::Transform* transform, float factor, float time);
    static engine::Tween& TweenScaleByZ(engine::Transform* transform, float factor, float time);

    // UI rects: the anchored position (x and y of `to`), rotation, scale and size delta.
    static engine::Tween& TweenPos(engine::ui::RectTransform* rect, engine::Vector3 to, float time);
    static engine::Tween& TweenAngle(engine::ui::RectTransform* rect, engine::Vector3 euler, float time);
    static engine::Tween& TweenRotateAroundLocal(engine::ui::RectTransform* rect, engine::Vector3 axis,
                                                 float degrees, float time);
    static engine::Tween& TweenScale(engine::ui::RectTransform* rect, engine::Vector3 to, float time);
    static engine::Tween& TweenSize(engine::ui::RectTransform* rect, engine::Vector2 to, float time);
    static engine::Tween& TweenAlpha(engine::ui::CanvasGroup* group, float to, float time);
    // The alpha of the UI graphic (the label) on the rect or object; the red, green and blue stay as
    // they are at each update. Nothing is written when there is none.
    static engine::Tween& TweenAlpha(engine::ui::RectTransform* rect, float to, float time);
    static engine::Tween& TweenAlphaText(engine::ui::RectTransform* rect, float to, float time);
    static engine::Tween& TextAlpha(engine::GameObject* object, float to, float time);
    // The main colour of what the renderer on the transform draws (its instance when it has one);
    // black when there is no renderer or material.
    static engine::Color MaterialColor(engine::Transform* transform);

    static engine::Tween& FollowDamp(engine::Transform* transform, engine::Transform* target,
                                     engine::FollowProperty property, float smoothTime, float maxSpeed);
    static engine::Tween& FollowLinear(engine::Transform* transform, engine::Transform* target,
                                       engine::FollowProperty property, float speed);
    static engine::Tween& FollowSpring(engine::Transform* transform, engine::Transform* target,
                                       engine::FollowProperty property, float smoothTime, float maxSpeed,
                                       float friction, float accelRate);
    static engine::Tween& FollowBounceOut(engine::Transform* transform, engine::Transform* target,
                                          engine::FollowProperty property, float smoothTime, float maxSpeed,
                                          float friction, float accelRate, float hitDamping);

    static void SetPosX(engine::Transform* transform, float x);
    static void SetPosY(engine::Transform* transform, float y);
    static void SetPosZ(engine::Transform* transform, float z);
    static void SetLocalPosX(engine::Transform* transform, float x);
    static void SetLocalPosY(engine::Transform* transform, float y);
    static void SetLocalPosZ(engine::Transform* transform, float z);

    // Calls back once after the delay (0 or less: in the next tween pass), unless the object goes first.
    static engine::Tween& After(engine::Component* behaviour, float delay,
                                engine::TweenCallback<void()> callback);
    static engine::Tween& After(engine::Component* behaviour, float delay,
                                engine::TweenCallback<void(const engine::TweenParam&)> callback);
    static engine::Tween& After(engine::GameObject* object, float delay,
                                engine::TweenCallback<void()> callback);
    static engine::Tween& After(engine::GameObject* object, float delay,
                                engine::TweenCallback<void(const engine::TweenParam&)> callback);
    // Calls back every `delay` seconds until cancelled or the object goes.
    static engine::Tween& Every(engine::Component* behaviour, float delay,
                                engine::TweenCallback<void()> callback);

    // Value tweens of 0.5 s; the caller reads the value in an update callback.
    static engine::Tween& Tween(engine::Component* behaviour, engine::Vector2 range);
    static engine::Tween& Tween(engine::Component* behaviour, float from, float to);
    static engine::Tween& Tween(engine::Component* behaviour, engine::Color from, engine::Color to);
    static engine::Tween& Tween(engine::Component* behaviour, engine::Vector3 from, engine::Vector3 to);
    static engine::Tween& Tween(engine::Component* behaviour, engine::Vector2 from, engine::Vector2 to);
    static engine::Tween& Tween(engine::GameObject* object, engine::Vector2 range);
    static engine::Tween& Tween(engine::GameObject* object, float from, float to);
    static engine::Tween& Tween(engine::GameObject* object, engine::Color from, engine::Color to);
    static engine::Tween& Tween(engine::GameObject* object, engine::Vector3 from, engine::Vector3 to);
    static engine::Tween& Tween(engine::GameObject* object, engine::Vector2 from, engine::Vector2 to);

    // A jump as a sequence: x and z over `time`, y there and back in `time` / 2. The y leg is given
    // target.z as its goal and `height` is not read.
    static TweenSeq& TweenJump(engine::Transform* transform, engine::Vector3 target, float height,
                               float time);

    static constexpr float kValueTweenTime = 0.5f;
};
