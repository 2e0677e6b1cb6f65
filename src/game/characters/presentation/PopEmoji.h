#pragma once
// Pops emoji bubbles on the screen over a character or at a screen point, optionally following the
// character; one bubble follows a character at a time. The newest component is the one used, and
// respawns, portal and tube entries and the clear event remove every following bubble.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SpriteSheet;
class Transform;
} // namespace engine

class PopEmojiSprite;
struct PopEmojiData;

class PopEmoji : public engine::EventListener {
public:
    static inline const engine::Vector3 kCharacterOffset{1, 1, 0};

    engine::Ref<engine::Transform> emojiRoot;
    // Names in the "Emoji" sheet; an emoji number is an index into this list.
    std::vector<std::string> emojiSprites{"Happy",       "Surprised", "Love",  "Angry", "Sad",   "Question",
                                          "Exclamation", "Sleepy",    "Dizzy", "Music", "Sweat", "Idea"};
    std::map<const engine::Transform*, engine::Ref<PopEmojiSprite>> emojiDict;
    static inline engine::Ref<PopEmoji> instance;

    // The "Emoji" sheet the bubbles draw from, loaded once.
    static std::shared_ptr<engine::SpriteSheet> EmojiSheet();

    void Awake() override;
    void OnDestroy() override;

    // Each does nothing while there is no instance.
    static void CharacterShow(engine::Transform* transform, int emojiIndex);
    static void CharacterFollowShow(engine::Transform* transform, int emojiIndex, float showDuration);
    static void Clear(engine::Transform* transform);

    PopEmojiSprite* show();
    // A number outside the list pops nothing (one warning) and answers null.
    PopEmojiSprite* show(const PopEmojiData& data);
    PopEmojiSprite* show(engine::Transform* transform, engine::Vector3 offset, int emojiIndex);
    PopEmojiSprite* followShow(engine::Transform* transform, engine::Vector3 offset, int emojiIndex,
                               float showDuration);
    void clear(engine::Transform* transform);
    void OnClearEmoji();

protected:
    const engine::ListenerTable& Listeners() const override;
};
