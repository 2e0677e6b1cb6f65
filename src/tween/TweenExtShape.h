/*
 * Declares the tween calls for vector shapes, grouped by shape type and told apart by the type of
 * the pointer passed. A lone float or colour is a target reached from the shape's present value,
 * while a Vector2 is a range with x as the start and y as the end. Each call returns a reference
 * to the new tween, so the caller can go on configuring it.
 */
#pragma once
// Property tweens for vector shapes: colours, alpha, sizes, thicknesses, dashes and disc angles.
// Every one is a 0.5 s value tween that ends with the shape's object.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {
// Forward declarations are enough because the signatures use these types only through pointers; a
// caller that touches a shape's members needs that shape's own header.
class Cone;
class Disc;
class Line;
class Rectangle;
class ShapeRenderer;
class Sphere;
class Torus;
} // namespace engine

class TweenExtShape {
public:
    TweenExtShape() = delete;

    static engine::Tween& TweenColor(engine::ShapeRenderer* shape, engine::Color to);
    // Starts at the given colour, whatever colour the shape has at the call.
    static engine::Tween& TweenColor(engine::ShapeRenderer* shape, engine::Color from, engine::Color to);
    // Aims the whole colour at the shape's present red, green and blue with the new alpha, so it
    // competes with a colour tween on the same shape.
    static engine::Tween& TweenAlpha(engine::ShapeRenderer* shape, float to);
    // A float tween of the alpha alone: each update keeps the red, green and blue the shape has then.
    static engine::Tween& TweenAlpha(engine::ShapeRenderer* shape, engine::Vector2 range);

    static engine::Tween& TweenDashOffset(engine::Line* line, float to);
    static engine::Tween& TweenDashOffset(engine::Line* line, engine::Vector2 range);
    static engine::Tween& TweenThick(engine::Line* line, float to);
    static engine::Tween& TweenThick(engine::Line* line, engine::Vector2 range);

    static engine::Tween& TweenRadius(engine::Disc* disc, float to);
    static engine::Tween& TweenRadius(engine::Disc* disc, engine::Vector2 range);
    static engine::Tween& TweenThick(engine::Disc* disc, float to);
    static engine::Tween& TweenThick(engine::Disc* disc, engine::Vector2 range);
    static engine::Tween& TweenDashOffset(engine::Disc* disc, float to);
    static engine::Tween& TweenDashSpacing(engine::Disc* disc, float to);
    // Angles tween in degrees and are written in radians.
    static engine::Tween& TweenAngleStart(engine::Disc* disc, float toDegrees);
    // Gives the same tween as the Vector2 form, with the two ends as separate arguments.
    static engine::Tween& TweenAngleStart(engine::Disc* disc, float fromDegrees, float toDegrees);
    static engine::Tween& TweenAngleStart(engine::Disc* disc, engine::Vector2 rangeDegrees);
    static engine::Tween& TweenAngleEnd(engine::Disc* disc, float toDegrees);
    static engine::Tween& TweenAngleEnd(engine::Disc* disc, float fromDegrees, float toDegrees);
    static engine::Tween& TweenAngleEnd(engine::Disc* disc, engine::Vector2 rangeDegrees);

    static engine::Tween& TweenFillStart(engine::Rectangle* rectangle, engine::Color to);
    static engine::Tween& TweenFillEnd(engine::Rectangle* rectangle, engine::Color to);
    static engine::Tween& TweenThick(engine::Rectangle* rectangle, float to);
    static engine::Tween& TweenThick(engine::Rectangle* rectangle, engine::Vector2 range);
    static engine::Tween& TweenRadius(engine::Rectangle* rectangle, float to);
    static engine::Tween& TweenRadius(engine::Rectangle* rectangle, engine::Vector2 range);
    static engine::Tween& TweenWidth(engine::Rectangle* rectangle, float to);
    static engine::Tween& TweenWidth(engine::Rectangle* rectangle, engine::Vector2 range);
    static engine::Tween& TweenHeight(engine::Rectangle* rectangle, float to);
    static engine::Tween& TweenHeight(engine::Rectangle* rectangle, engine::Vector2 range);

    static engine::Tween& TweenRadius(engine::Sphere* sphere, float to);
    static engine::Tween& TweenRadius(engine::Sphere* sphere, engine::Vector2 range);

    static engine::Tween& TweenThick(engine::Torus* torus, float to);
    static engine::Tween& TweenThick(engine::Torus* torus, engine::Vector2 range);
    static engine::Tween& TweenRadius(engine::Torus* torus, float to);
    static engine::Tween& TweenRadius(engine::Torus* torus, engine::Vector2 range);

    static engine::Tween& TweenRadius(engine::Cone* cone, float to);
    static engine::Tween& TweenRadius(engine::Cone* cone, engine::Vector2 range);
    static engine::Tween& TweenLength(engine::Cone* cone, float to);
    static engine::Tween& TweenLength(engine::Cone* cone, engine::Vector2 range);

    // Degrees per radian, 180 / pi, used to turn a disc's stored angle into the tween's start. The
    // two constants must stay inverses of each other, or a tween would begin with a jump away from
    // the present angle.
    static constexpr float kRadToDeg = 57.29578f;
    // Radians per degree, pi / 180, applied at each update: 180 becomes about 3.14159.
    static constexpr float kDegToRad = 0.017453292f;
};
