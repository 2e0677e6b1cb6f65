#pragma once
// Property tweens for materials (on the shared holder, owning the material), sprite renderers (the
// engine's colour tween recolours them) and animation constraints.

#include "engine/async/Cancellation.h"
#include "engine/async/Waits.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class ParentConstraint;
class PositionConstraint;
class SpriteRenderer;
class Transform;
namespace phys3d {
class Rigidbody;
} // namespace phys3d
} // namespace engine

class TweenExtSystem {
public:
    TweenExtSystem() = delete;

    using MaterialPtr = std::shared_ptr<engine::Material>;

    static engine::Tween& TweenColor(const MaterialPtr& material, engine::Color to);
    static engine::Tween& TweenColor(const MaterialPtr& material, const std::string& property,
                                     engine::Color to);
    static engine::Tween& TweenAlpha(const MaterialPtr& material, float to);
    static engine::Tween& TweenAlpha(const MaterialPtr& material, engine::Vector2 range);
    static engine::Tween& TweenAlpha(const MaterialPtr& material, const std::string& property, float to);
    static engine::Tween& TweenAlpha(const MaterialPtr& material, const std::string& property,
                                     engine::Vector2 range);
    static engine::Tween& TweenFloat(const MaterialPtr& material, const std::string& property, float to);
    static engine::Tween& TweenFloat(const MaterialPtr& material, const std::string& property,
                                     engine::Vector2 range);
    // The first two (three) components of the named 4-vector; the others keep what they hold at
    // each update.
    static engine::Tween& TweenVector(const MaterialPtr& material, const std::string& property,
                                      engine::Vector2 to);
    static engine::Tween& TweenVector(const MaterialPtr& material, const std::string& property,
                                      engine::Vector3 to);
    static engine::Tween& TweenTextureScale(const MaterialPtr& material, const std::string& property,
                                            engine::Vector2 to);
    static engine::Tween& TweenTextureOffset(const MaterialPtr& material, const std::string& property,
                                             engine::Vector2 offset);
    // The texture named "_BaseMap".
    static engine::Tween& TweenTextureScale(const MaterialPtr& material, engine::Vector2 to);
    static engine::Tween& TweenTextureOffset(const MaterialPtr& material, engine::Vector2 offset);

    // No update of its own: the colour tween recolours the object's sprite renderers.
    static engine::Tween& TweenColor(engine::SpriteRenderer* sprite, engine::Color to);
    static engine::Tween& TweenAlpha(engine::SpriteRenderer* sprite, float to);

    // Rigid-body moves. The direction to the target is fixed at the call; each update moves the body
    // by direction × (scaled frame time ÷ the tween's time) through MovePosition, whatever the ease,
    // so the body lands within one frame's share of the target when the time has passed.
    static engine::Tween& TweenMove(engine::phys3d::Rigidbody* body, engine::Vector3 to);
    static engine::Tween& TweenMoveX(engine::phys3d::Rigidbody* body, float to);
    static engine::Tween& TweenMoveY(engine::phys3d::Rigidbody* body, float to);
    static engine::Tween& TweenMoveZ(engine::phys3d::Rigidbody* body, float to);
    static engine::Tween& TweenPosBy(engine::phys3d::Rigidbody* body, engine::Vector3 offset);
    static engine::Tween& TweenPosByX(engine::phys3d::Rigidbody* body, float offset);
    static engine::Tween& TweenPosByY(engine::phys3d::Rigidbody* body, float offset);
    static engine::Tween& TweenPosByZ(engine::phys3d::Rigidbody* body, float offset);
    // The offset is in the body's own axes (its forward and up; scale ignored).
    static engine::Tween& TweenLocalPosBy(engine::phys3d::Rigidbody* body, engine::Vector3 offset);
    static engine::Tween& TweenLocalPosByX(engine::phys3d::Rigidbody* body, float offset);
    static engine::Tween& TweenLocalPosByY(engine::phys3d::Rigidbody* body, float offset);
    static engine::Tween& TweenLocalPosByZ(engine::phys3d::Rigidbody* body, float offset);

    // The follower blends into following the target (see Tracing).
    static engine::Tween& TracingTo(engine::Transform* follower, engine::Transform* target);

    static engine::Tween& TweenOffset(engine::PositionConstraint* constraint, engine::Vector3 to);
    static engine::Tween& TweenWeight(engine::ParentConstraint* constraint, float to);
    static engine::Tween& TweenWeight(engine::PositionConstraint* constraint, float to);

    // A wait as long as the tween's time plus its delay, in scaled time at the Update timing, measured
    // once at the call: cancelling or slowing the tween does not change it, and it holds while the time
    // scale is 0. A none source acts as no source.
    static engine::DelayAwaiter GetUnitTask(const engine::Tween& tween);
    static engine::DelayAwaiter GetUnitTask(const engine::Tween& tween,
                                            const engine::CancellationTokenSource* source);
    static engine::DelayAwaiter GetUnitTask(const engine::Tween& tween, engine::CancellationToken token);

    static constexpr const char* kBaseMap = "_BaseMap";
};
