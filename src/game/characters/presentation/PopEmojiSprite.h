#pragma once
// One emoji bubble on the screen: it pops in, stays its duration, shrinks away and is destroyed. While
// it follows a character it keeps to the character's screen point, up and to its right also in the
// mirrored game view.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class Transform;
}

struct PopEmojiData {
    engine::Vector3 screenPos;
    int emojiIndex = 0;
    float duration = 1.5f;
    bool shouldFollow = false;
    engine::Vector3 worldOffset;
    engine::Ref<engine::Transform> followTarget;
};

class PopEmojiSprite : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> visualRoot;
    // The sprite's name in the "Emoji" sheet.
    std::string mainImage;
    PopEmojiData data;
    float showTime = 0.5f;
    float hideTime = 0.3f;

    void LateUpdate() override;
    // At a screen point: the anchored position on a canvas, else the position itself.
    void Place(engine::Vector3 screenPoint);
    engine::Task<void> Show();
    // The screen point of the followed character plus the offset (subtracted in x while mirrored).
    static engine::Vector3 FollowPoint(const PopEmojiData& data);
};
