/*
 * Lays out, moves and breaks one ring made of two disc arcs. The flow sets the facing, radius and
 * opening first, then starts TweenRadius, which drives both arcs through SetRadius. Hit cancels
 * that tween and starts the break-up, whose last fade destroys the object. The field threatAngle
 * keeps the opening as it was set, while solidAngle_ follows the solid arc as it closes, so the
 * closing leaves the weak arc's layout alone.
 */
#include "game/hub/minigames/rings/VeskThreat.h"

#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/ShapeRendererFlicker.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Disc.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskVibration.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtShape.h"

namespace {

// Disc angles run from the local +x axis; the ring's arcs are measured from its facing, local up.
constexpr float kFacingOffset = 90;
constexpr float kRingThickness = 0.35f;
constexpr engine::Color kSolidColor{0.85f, 0.3f, 0.35f, 1};
constexpr engine::Color kWeakColor{0.4f, 0.85f, 1, 1};

// Adding the offset puts 0 degrees at local up: a weak arc of -30 to 30 becomes 60 to 120 on the
// disc.
void Arc(engine::Disc* disc, float fromDegrees, float toDegrees) {
    disc->angRadiansStart = (kFacingOffset + fromDegrees) * TweenExtShape::kDegToRad;
    disc->angRadiansEnd = (kFacingOffset + toDegrees) * TweenExtShape::kDegToRad;
}

} // namespace

// Only the solid arc is read; a ring without one reports 0.
float VeskThreat::Radius() const {
    const engine::Disc* solid = threatPart.Get();
    return solid ? solid->radius : 0;
}

void VeskThreat::SetFacing(engine::Vector3 direction) {
    if (direction.sqrMagnitude() == 0)
        return;
    transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::forward(), direction));
}

void VeskThreat::SetRadius(float radius) {
    // Both arcs change together, so the opening stays on the ring as it closes.
    for (engine::Disc* disc : {threatPart.Get(), weaknessPart.Get()})
        if (disc)
            disc->radius = radius;
}

void VeskThreat::SetThreatAngle(float degrees) {
    threatAngle = degrees;
    OnThreatAngle();
}

void VeskThreat::OnThreatAngle() {
    if (engine::Disc* weak = weaknessPart.Get())
        Arc(weak, -threatAngle, threatAngle);
    LayOutSolid(threatAngle);
}

void VeskThreat::LayOutSolid(float degrees) {
    solidAngle_ = degrees;
    // The start lies above the end on purpose: for 30 degrees the arc runs from 420 to 120, a span
    // of 300, which is the circle less the opening of 60. At 180 both ends are 270 and nothing is
    // left.
    if (engine::Disc* solid = threatPart.Get())
        Arc(solid, 360 - degrees, degrees);
}

engine::Tween& VeskThreat::TweenRadius(float to) {
    engine::Ref<VeskThreat> self(this);
    engine::Tween& tween = TweenExt::Tween(this, Radius(), to).SetOnUpdate([self](float radius) {
        if (VeskThreat* live = self.Get())
            live->SetRadius(radius);
    });
    // The id is kept so that Stop can cancel the closing, both on a hit and when the round ends.
    TweenExt::setTweenId(tween, raidusTween);
    return tween;
}

void VeskThreat::Stop() {
    raidusTween.Cancel();
}

// The caller must already have dropped the ring from its list, since the object stays alive with
// its radius unchanged during the fade, or is destroyed at once when there is no weak arc.
void VeskThreat::Hit() {
    // 1. The ring stops where it is; the moment is marked.
    Stop();
    SlowMotion::TimePause(kHitTimePause);
    if (Vibrator* shake = vibrator.Get())
        shake->Shake();
    if (Flicker* flicker = weaknessFlicker.Get())
        flicker->Blink();
    // 2. The opening flies out along the facing.
    engine::Disc* weak = weaknessPart.Get();
    if (weak) {
        engine::Transform* arc = weak->transform();
        // Set before the relative tween, which then carries the arc from a local y of 2.5 to 2.5 +
        // 3.5 = 6.
        arc->SetLocalPosition(kHitWeakFrom);
        TweenExt::TweenLocalPosByY(arc, kHitWeakRise, kHitWeakTime).SetEase(engine::Easing::OutExpo);
    }
    // 3. The solid part closes.
    Shrink();
    // 4. Both fade; the ring goes with the weak arc's fade.
    if (engine::Disc* solid = threatPart.Get())
        TweenExtShape::TweenAlpha(solid, 0).SetTime(kFadeTime).SetDelay(kFadeDelay);
    engine::Ref<engine::GameObject> ring(gameObject());
    // The fade ends 0.5 + 0.5 = 1 s after the hit and takes the whole ring with it. Without a weak
    // arc there is no such completion, so the ring goes immediately.
    if (weak) {
        TweenExtShape::TweenAlpha(weak, 0).SetTime(kFadeTime).SetDelay(kFadeDelay).SetOnComplete([ring] {
            if (engine::GameObject* live = ring.Get())
                engine::Destroy(live);
        });
    } else {
        engine::Destroy(gameObject());
    }
    // 5. Felt.
    ScreenShake::MediumShake();
    VeskVibration::Light(PlayerType::Toast);
}

void VeskThreat::Shrink() {
    // For an opening of 45 degrees the solid arc jumps to 45 + 135 * 0.2 = 72, then eases to 180.
    // This takes 0.5 s, so it is done as the fades begin.
    const float from = threatAngle + (180 - threatAngle) * kShrinkStart;
    LayOutSolid(from);
    engine::Ref<VeskThreat> self(this);
    TweenExt::setTweenId(TweenExt::Tween(this, from, 180.0f)
                             .SetTime(kShrinkTime)
                             .SetEase(engine::Easing::OutCubic)
                             .SetOnUpdate([self](float degrees) {
                                 if (VeskThreat* live = self.Get())
                                     live->LayOutSolid(degrees);
                             }),
                         shrinkTween);
}

void VeskThreat::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "VeskThreat", [](engine::GameObject& object) {
        auto* ring = object.AddComponent<VeskThreat>();
        // Both arcs hang under this child, so they shake together while the ring's own transform
        // keeps its position and facing.
        engine::GameObject* shake = engine::GameObject::Create("Shake", object.transform());
        auto* vibrator = shake->AddComponent<Vibrator>();
        vibrator->_x = true;
        vibrator->_y = true;
        ring->vibrator = vibrator;
        engine::GameObject* solid = engine::GameObject::Create("Solid", shake->transform());
        auto* solidArc = solid->AddComponent<engine::Disc>();
        solidArc->type = engine::DiscType::Arc;
        solidArc->thickness = kRingThickness;
        solidArc->color = kSolidColor;
        ring->threatPart = solidArc;
        engine::GameObject* weak = engine::GameObject::Create("Weak", shake->transform());
        auto* weakArc = weak->AddComponent<engine::Disc>();
        weakArc->type = engine::DiscType::Arc;
        weakArc->thickness = kRingThickness * 0.6f;
        weakArc->color = kWeakColor;
        ring->weaknessPart = weakArc;
        auto* flicker = weak->AddComponent<ShapeRendererFlicker>();
        flicker->mainRenderer = weakArc;
        flicker->toColor = engine::Color::white();
        // Lets the blink run on through the time pause that Hit starts.
        flicker->ignoreTimeScale = true;
        ring->weaknessFlicker = flicker;
        // Comes last because it needs both arcs in place; it lays them out for the default opening
        // until SetThreatAngle replaces it.
        ring->OnThreatAngle();
    });
}
