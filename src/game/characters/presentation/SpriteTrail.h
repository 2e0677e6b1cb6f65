#pragma once
// Afterimage trails of the cat, the assembled cat or the toast along a fast move, and single
// afterimages left at a point: pooled sprites spaced along the path that fade out one after another.
// A trail that places sprites may also hold the frame for a moment.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

#include "Vesk.LD.Runtime/model/UnitType.h"

#include <memory>

namespace engine {
class ObjectPool;
struct Sprite;
class SpriteRenderer;
class Transform;
} // namespace engine

class SpriteTrail : public engine::EventListener {
public:
    engine::Ref<engine::ObjectPool> pooler;
    // Null sprites draw as the pooled renderer's rectangle.
    std::shared_ptr<engine::Sprite> kittySprite;
    std::shared_ptr<engine::Sprite> toastSprite;
    std::shared_ptr<engine::Sprite> zuriSprite;
    float distancePerSprite = 3;
    float fadeDelay = 0.4f;
    engine::Vector2 fadeDurationRange{0.2f, 2};
    engine::Vector2 alphaRange{0.2f, 0.8f};
    bool randomRotation = false;
    int framePause = 0;
    engine::AnimationCurve posSampleCurve{{0, 0, 1, 1}, {1, 1, 1, 1}};

    // Without a pool of its own it makes one of plain sprite objects.
    void Awake() override;

    void PlaySpriteTrailByCharacter(engine::Ref<engine::Transform> source, engine::Vector3 start,
                                    engine::Vector3 end);
    void PlaySpriteTrailByUnitType(UnitType type, engine::Vector3 start, engine::Vector3 end,
                                   bool facingRight);
    void PlaceTrailBySprite(UnitType type, engine::Vector3 position, bool facingRight, float fadeDuration);
    // The number of sprites placed; none for a spacing of 0 or less or a distance that is not finite.
    int PlayTrail(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 start, engine::Vector3 end,
                  bool facingRight);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    const std::shared_ptr<engine::Sprite>* SpriteOf(UnitType type) const;
    engine::SpriteRenderer* Take(const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 position,
                                 bool facingRight, float alpha);
    void CharacterEffect();
    bool warned_ = false;
};
