/*
 * Turns emoji requests into short-lived bubble objects. The static calls go to the current
 * instance, and each overload fills in a PopEmojiData and ends in show(data), which checks the
 * number, builds the object and starts its own timed life. followShow also records its bubble in
 * emojiDict under the followed transform, so that clear and the game events can remove it early;
 * bubbles shown at a fixed point are not recorded and end only by themselves.
 */
#include "game/characters/presentation/PopEmoji.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/presentation/PopEmojiSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/text/SpriteSheet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

// The static local loads the sheet on the first call and keeps that result, so bubbles share one
// sheet and the file is not read again.
std::shared_ptr<engine::SpriteSheet> PopEmoji::EmojiSheet() {
    static std::shared_ptr<engine::SpriteSheet> sheet =
        engine::SpriteSheet::Load(engine::Resources::ContentPath("sprites/Emoji.json"));
    return sheet;
}

void PopEmoji::Awake() {
    // Only the older component is destroyed, not its game object. Its OnDestroy may run before or
    // after the assignment below; either way this one ends up as the instance.
    if (PopEmoji* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
}

void PopEmoji::OnDestroy() {
    // A replaced component can be destroyed after its successor has registered, so it clears the
    // pointer only if that is still its own.
    if (instance.Get() == this)
        instance = nullptr;
}

const engine::ListenerTable& PopEmoji::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PopEmoji::OnClearEmoji>("OnClearEmoji",
                                            {GameEvent::RespawnPlayer, GameEvent::PlayerEnterExitPortal,
                                             GameEvent::PlayerEnterEntranceTube, GameEvent::ClearEmoji}),
    };
    return table;
}

void PopEmoji::CharacterShow(engine::Transform* transform, int emojiIndex) {
    if (PopEmoji* pop = instance.Get())
        pop->show(transform, kCharacterOffset, emojiIndex);
}

void PopEmoji::CharacterFollowShow(engine::Transform* transform, int emojiIndex, float showDuration) {
    if (PopEmoji* pop = instance.Get())
        pop->followShow(transform, kCharacterOffset, emojiIndex, showDuration);
}

void PopEmoji::Clear(engine::Transform* transform) {
    if (PopEmoji* pop = instance.Get())
        pop->clear(transform);
}

PopEmojiSprite* PopEmoji::show() {
    if (emojiSprites.empty())
        return nullptr;
    PopEmojiData data;
    data.emojiIndex = engine::Random::Range(0, static_cast<int>(emojiSprites.size()));
    // The centre is halved in whole pixels: a width of 1125 gives 562. Without a main camera the
    // point keeps its default.
    if (const engine::Camera* camera = engine::Camera::main())
        data.screenPos = {static_cast<float>(camera->pixelWidth() / 2),
                          static_cast<float>(camera->pixelHeight() / 2), 0};
    data.duration = 1.5f;
    return show(data);
}

PopEmojiSprite* PopEmoji::show(const PopEmojiData& data) {
    // With the twelve default names the valid numbers are 0 to 11, and 12 only logs. The check
    // must come before the object is created and before the list is indexed below.
    if (data.emojiIndex < 0 || data.emojiIndex >= static_cast<int>(emojiSprites.size())) {
        engine::Log::Warning("Emoji {} is not among the {} emoji: nothing pops", data.emojiIndex,
                             emojiSprites.size());
        return nullptr;
    }
    engine::Transform* root = emojiRoot ? emojiRoot.Get() : transform();
    engine::GameObject* object = engine::GameObject::Create("Emoji", root);
    engine::GameObject* visual = engine::GameObject::Create("Visual", object->transform());
    auto* sprite = object->AddComponent<PopEmojiSprite>();
    sprite->visualRoot = visual->transform();
    sprite->data = data;
    sprite->mainImage = emojiSprites[static_cast<size_t>(data.emojiIndex)];
    // On a screen canvas the bubble is drawn as the sheet's emoji in a label.
    if (root->gameObject()->GetComponent<engine::ui::RectTransform>()) {
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        // With both anchors on the parent's zero corner, the anchored position counts from that
        // corner, which lets Place write a screen point into it unchanged.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->sizeDelta = {48, 48};
        auto* visualRect = visual->AddComponent<engine::ui::RectTransform>();
        visualRect->sizeDelta = {48, 48};
        auto* label = visual->AddComponent<engine::ui::Text>();
        label->fontSize = 32;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
        label->spriteSheet = EmojiSheet();
        label->text = fmt::format("<sprite name=\"{}\">", sprite->mainImage);
    }
    // Data, visual root and position are set before Show starts, because its coroutine reads the
    // first two and the bubble should grow at its final point.
    sprite->Place(data.screenPos);
    sprite->Show().Forget();
    return sprite;
}

PopEmojiSprite* PopEmoji::show(engine::Transform* transform, engine::Vector3 offset, int emojiIndex) {
    if (!transform)
        return nullptr;
    PopEmojiData data;
    data.emojiIndex = emojiIndex;
    // The point is taken once, so the bubble stays where it popped even if the character walks on.
    data.screenPos = GameUtil::WorldToScreenPoint(transform->position() + offset);
    data.duration = 1.5f;
    return show(data);
}

PopEmojiSprite* PopEmoji::followShow(engine::Transform* transform, engine::Vector3 offset, int emojiIndex,
                                     float showDuration) {
    if (!transform)
        return nullptr;
    // The previous bubble goes first, which keeps one per transform. It is gone even when the new
    // number turns out to be invalid and nothing replaces it.
    clear(transform);
    PopEmojiData data;
    data.emojiIndex = emojiIndex;
    data.duration = showDuration;
    data.shouldFollow = true;
    data.worldOffset = offset;
    data.followTarget = transform;
    // FollowPoint reads the target and the offset, so both must be filled in before this call.
    data.screenPos = PopEmojiSprite::FollowPoint(data);
    PopEmojiSprite* sprite = show(data);
    if (sprite)
        emojiDict[transform] = sprite;
    return sprite;
}

void PopEmoji::clear(engine::Transform* transform) {
    auto found = emojiDict.find(transform);
    if (found == emojiDict.end())
        return;
    // A bubble that ran its full time has destroyed itself but left its entry here, so the
    // reference may be empty and only the entry needs removing.
    if (PopEmojiSprite* sprite = found->second.Get())
        engine::DestroyImmediate(sprite->gameObject());
    emojiDict.erase(found);
}

void PopEmoji::OnClearEmoji() {
    for (auto& [target, ref] : emojiDict)
        if (PopEmojiSprite* sprite = ref.Get())
            engine::DestroyImmediate(sprite->gameObject());
    // The map is emptied after the loop, since erasing entries inside it would invalidate the
    // iteration.
    emojiDict.clear();
}
