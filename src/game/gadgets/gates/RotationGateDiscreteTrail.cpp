/*
 * Draws the afterimage of a turning bar as a fan of rectangles that follow one another round the
 * pivot. OnEnable builds them hidden, one pivot object with a rectangle below it for each step.
 * SetRadius and SetAngle just store values, so they have to come before Play, which applies them,
 * starts the staggered turns and hides each pivot when its turn ends.
 */
#include "game/gadgets/gates/RotationGateDiscreteTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

namespace {
constexpr float kRectThickness = 1;
constexpr float kStartedIn = 0.02f;
} // namespace

void RotationGateDiscreteTrailSingle::SetRadius(float radius, bool isTwoSide) {
    engine::Rectangle* shape = rect.Get();
    if (!shape)
        return;
    // A radius of 2.5 gives a two-sided rectangle 5 wide, centred on the pivot. One-sided, it is 6
    // wide with its centre at -2.5, so it reaches from -5.5 to 0.5.
    if (isTwoSide) {
        shape->width = 2 * radius;
        transform()->SetLocalPosition({0, 0, 0});
    } else {
        shape->width = 2 * radius + 1;
        transform()->SetLocalPosition({-radius, 0, 0});
    }
    shape->height = kRectThickness;
}

void RotationGateDiscreteTrail::OnEnable() {
    for (const engine::Ref<RotationGateDiscreteTrailSingle>& single : rectList)
        if (RotationGateDiscreteTrailSingle* made = single.Get())
            engine::GameObject::DestroyImmediate(made->transform()->parent()->gameObject());
    rectList.clear();
    for (int i = 0; i < followCount; ++i) {
        // Each rectangle turns about the bar's pivot, the trail's origin.
        engine::GameObject* pivot = engine::GameObject::Create("Trail Rect", transform());
        engine::GameObject* body = engine::GameObject::Create("Rect", pivot->transform());
        auto* single = body->AddComponent<RotationGateDiscreteTrailSingle>();
        single->rect = body->AddComponent<engine::Rectangle>();
        pivot->SetActive(false);
        rectList.emplace_back(single);
    }
}

void RotationGateDiscreteTrail::SetRadius(float value, bool twoSide) {
    radius = value;
    isTwoSide = twoSide;
}

void RotationGateDiscreteTrail::SetAngle(engine::Vector3 start, engine::Vector3 end) {
    startAngle = start;
    endAngle = end;
}

void RotationGateDiscreteTrail::Play() {
    const float count = static_cast<float>(followCount);
    for (size_t i = 0; i < rectList.size() && static_cast<int>(i) < followCount; ++i) {
        RotationGateDiscreteTrailSingle* single = rectList[i].Get();
        if (!single)
            continue;
        engine::Transform* pivot = single->transform()->parent();
        engine::GameObject* object = pivot->gameObject();
        object->SetActive(true);
        // Runs from 0 to just below 1: four rectangles get 0, 0.25, 0.5 and 0.75, so the last one
        // neither reaches colorB nor waits the full tweenDelay.
        const float t = static_cast<float>(i) / count;
        if (engine::Rectangle* shape = single->rect.Get())
            shape->color = engine::Color::Lerp(colorA, colorB, t);
        single->SetRadius(radius, isTwoSide);
        pivot->SetLocalEulerAngles(startAngle);
        // A turn left from an earlier Play is dropped, so that two turns don't work on the same
        // pivot.
        engine::TweenEngine::Get().Cancel(object);
        engine::Tween& turn = engine::TweenEngine::Get().RotateAxis(pivot, 2, endAngle.z, duration, true);
        // The turn is the pivot's own tween, which goes with the pivot, so the bare pointer cannot
        // outlive it; and it fits the callback's own storage, where a reference would not.
        turn.SetEase(curve).SetDelay(tweenDelay * t).SetOnComplete([object] { object->SetActive(false); });
        // Turns a fixed lead of 0.02 into a share of the turn: a duration of 0.2 gives 0.1. The
        // duration must not be zero.
        TweenExt::AddRatio(turn, kStartedIn / duration);
    }
}

void RotationGateDiscreteTrail::Test() {
    SetRadius(5, false);
    SetAngle({0, 0, 0}, {0, 0, 90});
    Play();
}
