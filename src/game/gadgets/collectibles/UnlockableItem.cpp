/*
 * Runs a reward from its hover through its pickup to its dialog. EnterPlayState picks the look and
 * starts the hover; a player contact then launches CollectTask, which animates the item away,
 * writes and saves the unlocks, and opens the dialog after a wait. The collected flag, the three
 * tween ids and the COLLECT_TASK token are the shared state, and ResetState puts them all back so
 * the item can be played again.
 */
#include "game/gadgets/collectibles/UnlockableItem.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/GameProgress.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriAchievement.h"
#include "tween/TweenExt.h"

namespace {

constexpr engine::Color kGiftColor{0.85f, 0.25f, 0.35f, 1};
constexpr engine::Color kRibbonColor{1.0f, 0.84f, 0.0f, 1};
constexpr engine::Color kKittySkinColor{0.95f, 0.55f, 0.2f, 1};
constexpr engine::Color kToastSkinColor{0.95f, 0.85f, 0.35f, 1};

// Goes from the last child down, because each immediate destroy shortens the list and would shift
// the indices still to be visited.
void ClearChildren(engine::Transform& holder) {
    for (int i = holder.childCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(holder.GetChild(i)->gameObject());
}

// A box with a ribbon across it.
void AddGiftBox(engine::Transform& holder) {
    // The sizes go on the new children and not on the holder, whose own scale is driven by the
    // collect animation and set back to one by ResetState.
    engine::GameObject* box = engine::GameObject::Create("Gift Box", &holder);
    auto* body = box->AddComponent<engine::Rectangle>();
    body->color = kGiftColor;
    box->transform()->SetLocalScale({0.7f, 0.6f, 1});
    engine::GameObject* ribbon = engine::GameObject::Create("Ribbon", &holder);
    auto* band = ribbon->AddComponent<engine::Rectangle>();
    band->color = kRibbonColor;
    ribbon->transform()->SetLocalScale({0.15f, 0.6f, 1});
}

} // namespace

// Only a level of the main game starts the item from here. In the editor's play modes the owning
// unit calls EnterPlayState, so the two paths do not overlap.
void UnlockableItem::Start() {
    if (GameLauncher::GameMode == GameMode::PlayLevel)
        EnterPlayState();
}

// Both the tag and a PlayerZuri on the object or above it are required. Once the collected flag is
// set, further contacts do nothing until ResetState clears it.
void UnlockableItem::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (isCollected_ || other.removed() || !other.gameObject()->CompareTag("Player") ||
        !other.GetComponentInParent<PlayerZuri>())
        return;
    GameUtil::Run(CollectTask());
}

void UnlockableItem::EnterPlayState() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // An item already owned shows the plain gift look rather than the reward's own.
    if (!itemKey.empty() && GameProgress::IsUnlock(itemKey)) {
        ClearChildren(*visual);
        AddGiftBox(*visual);
    } else {
        LoadModelByKey();
    }
    // From the rest position of zero the item swings between heights 0 and 1, one second each way.
    // The id goes into the same slot that the collect jump uses later.
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosY(visual, 1, 1).SetEase(engine::Easing::InOutSine).SetLoopPingPong(),
        visualHoverTween);
}

engine::Task<void> UnlockableItem::CollectTask() {
    isCollected_ = true;
    // ResetState cancels this same id, which ties the wait before the dialog to the item's reset.
    const engine::CancellationToken token = GameUtil::GetToken(this, COLLECT_TASK);
    if (!sfxCollect.empty())
        VeskSFXUtil::PlaySFX(this, sfxCollect);
    VeskVibration::Light(PlayerType::ZURI);
    if (engine::Transform* visual = visualTF.Get()) {
        // The hover can be caught at any height, so the targets are relative to the current
        // position: an item touched at 0.4 rises to 3.4. The shrink waits 0.4 seconds and lasts
        // 0.9, so the item is gone at 1.3 seconds, shortly after the peak at 1 second.
        const engine::Vector3 local = visual->localPosition();
        TweenExt::setTweenId(TweenExt::TweenLocalPosY(visual, local.y + 3, 1)
                                 .SetEase(engine::Easing::OutCubic)
                                 .SetLoopPingPong(),
                             visualHoverTween);
        TweenExt::setTweenId(TweenExt::TweenLocalPosZ(visual, local.z - 2, 0.3f), visualActiveZTween);
        TweenExt::setTweenId(TweenExt::TweenScale(visual, engine::Vector3::zero(), 0.9f)
                                 .SetDelay(0.4f)
                                 .SetEase(engine::Easing::InBack)
                                 .SetOvershoot(6),
                             visualScaleTween);
    }
    // Sent before the unlock is written, and for an empty key too.
    GameUtil::Dispatch(this, GameEvent::CollectUnlockableItem, itemKey);
    if (itemKey.empty()) {
        // Nothing to unlock under an empty key: the slot is left as it was.
        engine::Log::Warning("Unlockable item \"{}\" has no item key: nothing is unlocked",
                             gameObject()->name);
    } else {
        GameProgress::SetUnlock(itemKey, true);
        // Only an item lying in a level of the main game is that level's hidden item. A gift handed
        // out in the hub, or an item met in an editor's play test, belongs to no map node, and the
        // map's current level must not be marked as found through it.
        if (GameLauncher::GameMode == GameMode::PlayLevel)
            GameProgress::SetCurrentLevelHiddenReveal();
        if (IsBundleKey(itemKey))
            if (const auto vendor = PlayerSkinVendorSettings::GetSettings()) {
                // A bundle unlocks its own key above and then each skin it lists; a key without a
                // vendor row unlocks nothing beyond itself.
                const SkinBundleCodes row = vendor->GetBundleCode(itemKey);
                if (!row.IsNull())
                    for (const std::string& skin : row.skinKeys)
                        GameProgress::SetUnlock(skin, true);
            }
        // Saved once after all the unlocks and before the wait, so a reset during the delay
        // affects only the dialog.
        GameProgress::SaveProgress();
    }
    TextNotification::Show(kCollectedNotice);
    ZuriAchievement::TryUnlock(kItemAchievement);
    // Has to follow the unlocks above, so that the skins just gained are counted.
    if (GameProgress::IsAllSkinsUnlocked())
        ZuriAchievement::TryUnlock(kAllSkinsAchievement);
    co_await GameUtil::TaskDelay(this, kDialogDelaySeconds, token);
    if (dialogKey.empty())
        co_return;
    if (dialogKey == RandomSkinDialog) {
        // Here the dialog key is a marker and the real key comes from the skin's settings. An item
        // key without skin settings opens no dialog.
        if (const auto skin = PlayerSkinManager::GetSettings(itemKey))
            GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, skin->unlockDialogKey);
        co_return;
    }
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, dialogKey);
}

// The tweens are cancelled before the transform is restored, since a running one would overwrite
// the restored values. The unlocks already written to the progress stay, and the hover starts
// again only with the next EnterPlayState.
void UnlockableItem::ResetState() {
    isCollected_ = false;
    visualHoverTween.Cancel();
    visualActiveZTween.Cancel();
    visualScaleTween.Cancel();
    GameUtil::CancelToken(this, COLLECT_TASK);
    if (engine::Transform* visual = visualTF.Get()) {
        visual->SetLocalPosition(engine::Vector3::zero());
        visual->SetLocalScale(engine::Vector3::one());
    }
}

void UnlockableItem::LoadModelByKey() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    if (!IsBundleKey(itemKey))
        return LoadPlayerModel(itemKey);
    const auto vendor = PlayerSkinVendorSettings::GetSettings();
    // The children are cleared only once the bundle is known, so an unknown key keeps the present
    // look.
    if (!vendor || vendor->GetBundleCode(itemKey).IsNull())
        return;
    ClearChildren(*visual);
    AddGiftBox(*visual);
}

// Draws the shape for a single skin. Without settings for the key it returns before clearing, so
// the node keeps what it holds.
void UnlockableItem::LoadPlayerModel(const std::string& key) {
    engine::Transform* visual = visualTF.Get();
    const auto skin = PlayerSkinManager::GetSettings(key);
    if (!visual || !skin)
        return;
    ClearChildren(*visual);
    AddSkinShape(*visual, std::dynamic_pointer_cast<KittySkinSettings>(skin) != nullptr);
}

// Also used by the preview templates of UnlockableItemVisualLoader, so a change here alters the
// editor's preview and the item in play together.
void UnlockableItem::AddSkinShape(engine::Transform& holder, bool kitty) {
    engine::GameObject* model = engine::GameObject::Create("Skin Model", &holder);
    if (kitty) {
        auto* body = model->AddComponent<engine::Disc>();
        body->radius = 0.35f;
        body->color = kKittySkinColor;
    } else {
        auto* slice = model->AddComponent<engine::Rectangle>();
        slice->color = kToastSkinColor;
        model->transform()->SetLocalScale({0.6f, 0.6f, 1});
    }
}
