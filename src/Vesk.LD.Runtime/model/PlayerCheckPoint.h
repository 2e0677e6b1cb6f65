/*
 * Holds whose checkpoint it is, which way the character faces and the sprites that the marker
 * renderer can be switched between.
 */
#pragma once
// A point where a character respawns while the player is in its room; the editor marker shows whose.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include <memory>

namespace engine {
class SpriteRenderer;
struct Sprite;
} // namespace engine

class PlayerCheckPoint : public TriggerTarget {
public:
    // A toggle index is cast straight to this type, so reordering the numbers would give saved
    // states another character.
    enum class Type { Duvev = 0, Zuri = 1, Toast = 2, CopyCat = 3, SwapDroid = 4, ToastClone = 5 };

    Type PlayerType = Type::Duvev;
    bool IsFacingRight = true;
    engine::Ref<engine::SpriteRenderer> mainSpRenderer;
    std::shared_ptr<engine::Sprite> kittySprite;
    std::shared_ptr<engine::Sprite> toastSprite;
    std::shared_ptr<engine::Sprite> zuriSprite;
    std::shared_ptr<engine::Sprite> copyCatSprite;
    std::shared_ptr<engine::Sprite> swapDroidSprite;

    bool IsKitty() const { return PlayerType == Type::Duvev; }
    bool IsZuri() const { return PlayerType == Type::Zuri; }
    bool IsToast() const { return PlayerType == Type::Toast; }
    bool IsCopyCat() const { return PlayerType == Type::CopyCat; }
    bool IsSwapDroid() const { return PlayerType == Type::SwapDroid; }

    // Call this after changing PlayerType, since setting the field alone leaves the old picture on
    // mainSpRenderer.
    void UpdateSpriteByType();
};
