/*
 * Builds tweens that animate single fields of vector shapes, each through TweenAdapter with the
 * same kind. Plain fields go by member pointer, and the target-only form then names no start,
 * leaving the adapter to take it from the shape. Dash fields, alpha ranges and disc angles go
 * through a setter lambda, since the value sits inside another member or is converted on the way.
 * Range forms take x as the start and y as the end. No state is kept here between calls.
 */
#include "tween/TweenExtShape.h"

#include "tween/TweenAdapter.h"

#include "engine/render/Cone.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/Rectangle.h"
#include "engine/render/Sphere.h"
#include "engine/render/Torus.h"

using engine::Color;
using engine::Disc;
using engine::ShapeRenderer;
using engine::Vector2;

namespace {

// One constant for every tween in this file, so changing it changes how all of them are set up.
constexpr TweenAdapterKind kKind = TweenAdapterKind::Toolkit;

// Shared by both line forms. A C++ member pointer cannot name a field nested in another member,
// such as dash.offset, so a lambda does the write.
engine::Tween& DashOffset(engine::Line* line, float from, float to) {
    return TweenAdapter::Start(line, from, to, kKind,
                               [](engine::Line& l, float value) { l.dash.offset = value; });
}

// The field is chosen by member pointer, so one helper serves both ends of the arc. The tween runs
// in degrees and only the write converts: at 90 degrees the field gets 90 * 0.017453292, about
// 1.5708. Angles are not wrapped, so 350 to 10 runs back down through 180, while 350 to 370 goes
// forward across the full turn.
engine::Tween& Angle(Disc* disc, float Disc::*field, float fromDegrees, float toDegrees) {
    // The member pointer is captured by value because the lambda runs on later updates, when this
    // call's parameters are gone.
    return TweenAdapter::Start(disc, fromDegrees, toDegrees, kKind, [field](Disc& d, float degrees) {
        d.*field = degrees * TweenExtShape::kDegToRad;
    });
}

} // namespace

engine::Tween& TweenExtShape::TweenColor(ShapeRenderer* shape, Color to) {
    return TweenAdapter::Member(shape, &ShapeRenderer::color, to, kKind);
}

engine::Tween& TweenExtShape::TweenColor(ShapeRenderer* shape, Color from, Color to) {
    return TweenAdapter::Member(shape, &ShapeRenderer::color, from, to, kKind);
}

// Tweens the whole colour towards the present one with a new alpha. Red, green and blue are
// therefore fixed at the call, and a change made to them while the tween runs is overwritten,
// unlike in the range form. With colour (1, 0.5, 0, 1) and a target of 0.2, the end colour is (1,
// 0.5, 0, 0.2).
engine::Tween& TweenExtShape::TweenAlpha(ShapeRenderer* shape, float to) {
    Color target = shape->color;
    target.a = to;
    return TweenColor(shape, target);
}

engine::Tween& TweenExtShape::TweenAlpha(ShapeRenderer* shape, Vector2 range) {
    return TweenAdapter::Start(shape, range.x, range.y, kKind,
                               [](ShapeRenderer& s, float alpha) { s.color.a = alpha; });
}

engine::Tween& TweenExtShape::TweenDashOffset(engine::Line* line, float to) {
    return DashOffset(line, line->dash.offset, to);
}

engine::Tween& TweenExtShape::TweenDashOffset(engine::Line* line, Vector2 range) {
    return DashOffset(line, range.x, range.y);
}

engine::Tween& TweenExtShape::TweenDashOffset(Disc* disc, float to) {
    return TweenAdapter::Start(disc, disc->dash.offset, to, kKind,
                               [](Disc& d, float value) { d.dash.offset = value; });
}

// Spacing and offset are separate fields of the dash member and each lambda writes only its own,
// so both can be tweened on one disc at once.
engine::Tween& TweenExtShape::TweenDashSpacing(Disc* disc, float to) {
    return TweenAdapter::Start(disc, disc->dash.spacing, to, kKind,
                               [](Disc& d, float value) { d.dash.spacing = value; });
}

// The field holds radians, so the start is turned into degrees before it is handed on: 3.14159 *
// 57.29578 gives about 180. Without this the tween would start near 3 degrees.
engine::Tween& TweenExtShape::TweenAngleStart(Disc* disc, float toDegrees) {
    return Angle(disc, &Disc::angRadiansStart, disc->angRadiansStart * kRadToDeg, toDegrees);
}

engine::Tween& TweenExtShape::TweenAngleStart(Disc* disc, float fromDegrees, float toDegrees) {
    return Angle(disc, &Disc::angRadiansStart, fromDegrees, toDegrees);
}

engine::Tween& TweenExtShape::TweenAngleStart(Disc* disc, Vector2 rangeDegrees) {
    return Angle(disc, &Disc::angRadiansStart, rangeDegrees.x, rangeDegrees.y);
}

// Works as the start angle does, on the other field. Moving one end while the other stays still
// changes the sweep of the arc.
engine::Tween& TweenExtShape::TweenAngleEnd(Disc* disc, float toDegrees) {
    return Angle(disc, &Disc::angRadiansEnd, disc->angRadiansEnd * kRadToDeg, toDegrees);
}

engine::Tween& TweenExtShape::TweenAngleEnd(Disc* disc, float fromDegrees, float toDegrees) {
    return Angle(disc, &Disc::angRadiansEnd, fromDegrees, toDegrees);
}

engine::Tween& TweenExtShape::TweenAngleEnd(Disc* disc, Vector2 rangeDegrees) {
    return Angle(disc, &Disc::angRadiansEnd, rangeDegrees.x, rangeDegrees.y);
}

// Each end of the fill has its own colour field, so recolouring both takes this and TweenFillEnd.
engine::Tween& TweenExtShape::TweenFillStart(engine::Rectangle* rectangle, Color to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::fillColorStart, to, kKind);
}

engine::Tween& TweenExtShape::TweenFillEnd(engine::Rectangle* rectangle, Color to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::fillColorEnd, to, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Line* line, float to) {
    return TweenAdapter::Member(line, &engine::Line::thickness, to, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Line* line, Vector2 range) {
    return TweenAdapter::Member(line, &engine::Line::thickness, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Disc* disc, float to) {
    return TweenAdapter::Member(disc, &engine::Disc::radius, to, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Disc* disc, Vector2 range) {
    return TweenAdapter::Member(disc, &engine::Disc::radius, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Disc* disc, float to) {
    return TweenAdapter::Member(disc, &engine::Disc::thickness, to, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Disc* disc, Vector2 range) {
    return TweenAdapter::Member(disc, &engine::Disc::thickness, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Rectangle* rectangle, float to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::thickness, to, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Rectangle* rectangle, Vector2 range) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::thickness, range.x, range.y, kKind);
}

// On a rectangle the radius is that of the corners, held in cornerRadius.
engine::Tween& TweenExtShape::TweenRadius(engine::Rectangle* rectangle, float to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::cornerRadius, to, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Rectangle* rectangle, Vector2 range) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::cornerRadius, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenWidth(engine::Rectangle* rectangle, float to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::width, to, kKind);
}

engine::Tween& TweenExtShape::TweenWidth(engine::Rectangle* rectangle, Vector2 range) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::width, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenHeight(engine::Rectangle* rectangle, float to) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::height, to, kKind);
}

engine::Tween& TweenExtShape::TweenHeight(engine::Rectangle* rectangle, Vector2 range) {
    return TweenAdapter::Member(rectangle, &engine::Rectangle::height, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Sphere* sphere, float to) {
    return TweenAdapter::Member(sphere, &engine::Sphere::radius, to, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Sphere* sphere, Vector2 range) {
    return TweenAdapter::Member(sphere, &engine::Sphere::radius, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Torus* torus, float to) {
    return TweenAdapter::Member(torus, &engine::Torus::thickness, to, kKind);
}

engine::Tween& TweenExtShape::TweenThick(engine::Torus* torus, Vector2 range) {
    return TweenAdapter::Member(torus, &engine::Torus::thickness, range.x, range.y, kKind);
}

// Leaves the thickness alone, so growing a torus in proportion takes a thickness tween as well.
engine::Tween& TweenExtShape::TweenRadius(engine::Torus* torus, float to) {
    return TweenAdapter::Member(torus, &engine::Torus::radius, to, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Torus* torus, Vector2 range) {
    return TweenAdapter::Member(torus, &engine::Torus::radius, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Cone* cone, float to) {
    return TweenAdapter::Member(cone, &engine::Cone::radius, to, kKind);
}

engine::Tween& TweenExtShape::TweenRadius(engine::Cone* cone, Vector2 range) {
    return TweenAdapter::Member(cone, &engine::Cone::radius, range.x, range.y, kKind);
}

engine::Tween& TweenExtShape::TweenLength(engine::Cone* cone, float to) {
    return TweenAdapter::Member(cone, &engine::Cone::length, to, kKind);
}

engine::Tween& TweenExtShape::TweenLength(engine::Cone* cone, Vector2 range) {
    return TweenAdapter::Member(cone, &engine::Cone::length, range.x, range.y, kKind);
}
