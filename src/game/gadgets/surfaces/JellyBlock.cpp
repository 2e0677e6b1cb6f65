/*
 * Starts a wobble and its sound when a player enters, unless the last wobble is still in its early
 * part. One material is put on all renderers below the visual root, and a linear tween feeds a
 * damped spring that moves one float property of it. The tween's progress is kept in
 * currentTweenValue, which the trigger reads as its gate; it begins at 1, so the first touch
 * passes.
 */
#include "game/gadgets/surfaces/JellyBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Easing.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <vector>

void JellyBlock::Start() {
    // The spring is built once here, so its damping, mass and stiffness must be set before Start.
    spring = engine::DampedSpring(springDamping, springMass, springStiffness, 0, 1);
}

void JellyBlock::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed() || !other.gameObject()->CompareTag("Player"))
        return;
    // The tween is linear, so with a wobble time of 0.5 and a threshold of 0.5, touches in the
    // first 0.25 seconds are ignored, sound included.
    if (currentTweenValue <= triggerWobbleTweenTh)
        return;
    PlayWobble();
    VeskSFXUtil::PlaySFX(this, sfxWobble);
}

void JellyBlock::PlayWobble() {
    engine::Transform* root = visualRoot.Get();
    if (!root)
        return;
    std::vector<engine::Renderer*> renderers = root->GetComponentsInChildren<engine::Renderer>(true);
    if (renderers.empty())
        return;
    std::shared_ptr<engine::Material> common = renderers.front()->material();
    TweenWobbleMat(common);
    // Sharing the first renderer's material lets a single tween move the whole look together.
    for (engine::Renderer* renderer : renderers)
        renderer->SetMaterial(common);
}

void JellyBlock::TweenWobbleMat(const std::shared_ptr<engine::Material>& material) {
    if (!material)
        return;
    const float start = material->GetFloat(wobbleProperty);
    // The start is the property's present value, so wobbles add up: from 0 the target is 1.4, and
    // a wobble starting at 1.4 aims for 2.8.
    const float end = start + wobbleDelta;
    engine::Ref<JellyBlock> self(this);
    std::weak_ptr<engine::Material> pushed = material;
    engine::Tween& tween =
        TweenExt::Tween(this, 0.0f, 1.0f).SetTime(wobbleTime).SetEase(engine::Easing::Linear);
    currentTweenValue = 0;
    // The callback checks that block and material still exist, as either may go before the tween
    // ends. The clamp cuts off the spring's overshoot, so the property stays between start and
    // end.
    tween.SetOnUpdate([self, pushed, start, end](float v) {
        JellyBlock* block = self.Get();
        std::shared_ptr<engine::Material> live = pushed.lock();
        if (!block || !live)
            return;
        block->currentTweenValue = v;
        live->SetFloat(block->wobbleProperty,
                       start + (end - start) * std::clamp(block->spring.Evaluate(v), 0.0f, 1.0f));
    });
    TweenExt::setTweenId(tween, wobbleTween);
}
