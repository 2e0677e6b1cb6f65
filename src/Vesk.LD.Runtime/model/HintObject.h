#pragma once
// A hint sign a room shows when the player asks for help: one sprite of a list, wobbling while shown.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <memory>
#include <vector>

namespace engine {
class SpriteRenderer;
struct Sprite;
} // namespace engine

class HintObject : public TriggerTarget {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    int spriteIndex = 0;
    engine::Vector3 spriteOrgAngle{0, 90, 0};
    engine::Vector3 wobbleStartAngle;
    engine::Vector3 wobbleEndAngle;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    TweenID wobbleTween;

    void UpdateVisual();
    void SetVisual(bool shown);
    void PlayWobble();
    void StopWobble();
    void Show();
    void Hide();
    int spriteCount() const { return static_cast<int>(sprites.size()); }
};
