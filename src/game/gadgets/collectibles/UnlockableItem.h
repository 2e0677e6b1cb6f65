#pragma once
// A permanent reward lying in a level: a skin or a bundle of skins shown as its model. Touching it
// unlocks the key in the slot's progress, reveals the level's hidden part (in a level of the main game
// only: the hub hands out the same item as a gift), saves, reports the achievements and opens its
// dialog after a short wait.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <string>

namespace engine {
class Transform;
}

class UnlockableItem : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    static constexpr int COLLECT_TASK = 1;
    static constexpr const char* RandomSkinDialog = "SKIN_UR";
    static constexpr const char* kCollectedNotice = "<color=#FFD700>Item collected</color>";
    static constexpr const char* kItemAchievement = "MAIN_ACHIEVEMENT_14";
    static constexpr const char* kAllSkinsAchievement = "MAIN_ACHIEVEMENT_16";
    static constexpr float kDialogDelaySeconds = 0.8f;

    engine::Ref<engine::Transform> visualTF;
    std::string itemKey;
    std::string dialogKey;
    std::string sfxCollect = "Play_sfx_collect_item";
    TweenID visualHoverTween;
    TweenID visualActiveZTween;
    TweenID visualScaleTween;

    bool IsCollected() const { return isCollected_; }

    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    void EnterPlayState();
    engine::Task<void> CollectTask();
    void ResetState();
    // The item's look by its key: a gift box for a bundle, the skin's shape for a skin.
    void LoadModelByKey();
    void LoadPlayerModel(const std::string& key);
    // Whether a key names a bundle of skins rather than one skin.
    static bool IsBundleKey(const std::string& key) { return key.find("Bundle") != std::string::npos; }
    // The shape a skin is drawn as: the cat's round body or the toast's square slice.
    static void AddSkinShape(engine::Transform& holder, bool kitty);

private:
    bool isCollected_ = false;
};
