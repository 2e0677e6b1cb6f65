/*
 * Turns trail events into rows of fading sprites. The handlers in the listener table resolve a
 * character or unit type to a sprite and a facing, PlayTrail spaces the copies between two points,
 * and Take fetches each from the pool and dresses it. An alpha tween then fades the copy and
 * switches its object off at the end. The two trail events also pass through CharacterEffect,
 * while a single placed afterimage does not.
 */
#include "game/characters/presentation/SpriteTrail.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/SlowMotion.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

void SpriteTrail::Awake() {
    if (pooler)
        return;
    auto* pool = gameObject()->AddComponent<engine::ObjectPool>();
    pool->prefab = std::make_shared<engine::Template>(
        engine::Template{"Trail Sprite", [](engine::GameObject& object) {
                             auto* sprite = object.AddComponent<engine::SpriteRenderer>();
                             sprite->size = {0.9f, 0.9f};
                         }});
    pooler = pool;
}

const engine::ListenerTable& SpriteTrail::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SpriteTrail::PlaySpriteTrailByCharacter>("PlaySpriteTrailByCharacter",
                                                             {GameEvent::PlaySpriteTrailByCharacter}),
        engine::On<&SpriteTrail::PlaySpriteTrailByUnitType>("PlaySpriteTrailByUnitType",
                                                            {GameEvent::PlaySpriteTrailByUnitType}),
        engine::On<&SpriteTrail::PlaceTrailBySprite>("PlaceTrailBySprite",
                                                     {GameEvent::PlaceSpriteTrailByUnitType}),
    };
    return table;
}

// Returns the address of the member and not its value, so that null means a unit type without a
// trail, while a known type whose sprite is unset still yields a pointer and is drawn.
const std::shared_ptr<engine::Sprite>* SpriteTrail::SpriteOf(UnitType type) const {
    switch (type) {
    case UnitType::PlayerKitty:
        return &kittySprite;
    case UnitType::PlayerToast:
        return &toastSprite;
    case UnitType::PlayerZuri:
        return &zuriSprite;
    default:
        return nullptr;
    }
}

void SpriteTrail::PlaySpriteTrailByCharacter(engine::Ref<engine::Transform> source, engine::Vector3 start,
                                             engine::Vector3 end) {
    engine::Transform* from = source.Get();
    if (!from)
        return;
    // One component stands for both forms of the cat, so its assembled flag picks the sprite; the
    // toast is looked for only when that component is absent.
    if (const auto* cat = from->gameObject()->GetComponent<PlayerZuri>()) {
        PlayTrail(cat->IsAssembled ? zuriSprite : kittySprite, start, end, cat->IsFacingRight);
    } else if (const auto* toast = from->gameObject()->GetComponent<PlayerToast>()) {
        PlayTrail(toastSprite, start, end, toast->IsFacingRight);
    } else {
        return;
    }
    CharacterEffect();
}

void SpriteTrail::PlaySpriteTrailByUnitType(UnitType type, engine::Vector3 start, engine::Vector3 end,
                                            bool facingRight) {
    const std::shared_ptr<engine::Sprite>* sprite = SpriteOf(type);
    if (!sprite)
        return;
    PlayTrail(*sprite, start, end, facingRight);
    CharacterEffect();
}

void SpriteTrail::PlaceTrailBySprite(UnitType type, engine::Vector3 position, bool facingRight,
                                     float fadeDuration) {
    const std::shared_ptr<engine::Sprite>* sprite = SpriteOf(type);
    if (!sprite)
        return;
    // A lone afterimage has no place along a path to take its alpha from, so it starts from the
    // range's maximum and begins to fade at once, without fadeDelay.
    engine::SpriteRenderer* placed = Take(*sprite, position, facingRight, GameUtil::Max(alphaRange));
    if (!placed)
        return;
    // The callback keeps a Ref and looks the object up again, because the object may be gone
    // before the fade completes.
    engine::Ref<engine::GameObject> object = placed->gameObject();
    TweenExtSystem::TweenAlpha(placed, 0).SetTime(std::max(0.0f, fadeDuration)).SetOnComplete([object] {
        if (engine::GameObject* done = object.Get())
            done->SetActive(false);
    });
}

int SpriteTrail::PlayTrail(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 start,
                           engine::Vector3 end, bool facingRight) {
    const float distance = engine::Vector3::Distance(start, end);
    // Written as a negated test so that a NaN spacing is refused too, since NaN > 0 is false. It
    // guards the division and the cast to int below, which has no defined result for an infinite
    // or NaN quotient. The warning is given once per component.
    if (!(distancePerSprite > 0) || !std::isfinite(distance)) {
        if (!warned_)
            engine::Log::Warning("A trail with spacing {} over {} places no sprite", distancePerSprite,
                                 distance);
        warned_ = true;
        return 0;
    }
    // Rounds down: a distance of 10 at spacing 3 gives 3 sprites, and a move shorter than the
    // spacing gives none.
    const int count = static_cast<int>(std::floor(distance / distancePerSprite));
    for (int i = 0; i < count; ++i) {
        // Dividing by count + 1 starts the samples at 0 and stops them short of the end, where the
        // character itself arrives: 3 sprites sample the curve at 0, 0.25 and 0.5.
        const float p = posSampleCurve.Evaluate(static_cast<float>(i) / static_cast<float>(count + 1));
        // Keeps a curve that overshoots from placing a sprite beyond either end of the path. Alpha
        // and fade time use the same p, so both follow the position.
        const float along = std::clamp(p, 0.0f, 1.0f);
        engine::SpriteRenderer* placed =
            Take(sprite, start + (end - start) * along, facingRight, GameUtil::ClampLerp(alphaRange, p));
        if (!placed)
            break;
        engine::Ref<engine::GameObject> object = placed->gameObject();
        // All copies are placed in this one call and wait the same delay, so only their different
        // fade times make them vanish one after another.
        TweenExtSystem::TweenAlpha(placed, 0)
            .SetDelay(fadeDelay)
            .SetTime(GameUtil::ClampLerp(fadeDurationRange, p))
            .SetOnComplete([object] {
                if (engine::GameObject* done = object.Get())
                    done->SetActive(false);
            });
    }
    return count;
}

// Yields null without a pool, when the pool gives no object or when the object has no sprite
// renderer, so callers must check. Sprite, flip, position, rotation and colour are all set on
// every use, because a reused object still carries its last look, including the alpha it faded to.
engine::SpriteRenderer* SpriteTrail::Take(const std::shared_ptr<engine::Sprite>& sprite,
                                          engine::Vector3 position, bool facingRight, float alpha) {
    engine::ObjectPool* pool = pooler.Get();
    engine::GameObject* object = pool ? pool->Get(transform()) : nullptr;
    if (!object)
        return nullptr;
    object->SetActive(true);
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    if (!renderer)
        return nullptr;
    renderer->sprite = sprite;
    renderer->flipX = !facingRight;
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(
        randomRotation ? engine::Quaternion::Euler(0, 0, static_cast<float>(engine::Random::Range(0, 360)))
                       : engine::Quaternion::identity());
    renderer->color = engine::Color(1, 1, 1, alpha);
    return renderer;
}

void SpriteTrail::CharacterEffect() {
    // framePause works as a switch: 1 and 5 both ask for the same pause of 0.1.
    if (framePause > 0)
        SlowMotion::TimePause(0.1f);
}
