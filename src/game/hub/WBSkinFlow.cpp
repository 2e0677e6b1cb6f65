/*
 * Runs the wardrobe window, which offers the skins of one character at a time: skinType is 0 for
 * the cat and 1 for the toast. The opening event sets the type and the side, then Show builds the
 * sorted list, finds the worn skin in it and leaves the filling of the grid to the next frame.
 * SelectedIndex points into that list, which is rebuilt at each opening and stays unchanged while
 * the window is open. A choice is worn at once; Hide saves it and slides the window out. showing
 * keeps the window from being opened or closed twice.
 */
#include "game/hub/WBSkinFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/hub/WBSkinViewCell.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriAchievement.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/text/Localization.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Changes ASCII letters only and takes no account of the locale, so the order of the skins is the
// same under every system language.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A template, so that the cat's and the toast's lists need not be of the same container type. The
// shared pointers are copied, which keeps the skins alive as long as the window lists them.
template <class List>
void Append(std::vector<std::shared_ptr<PlayerSkinSettings>>& out, const List& list) {
    for (const auto& skin : list)
        out.push_back(skin);
}

} // namespace

// Orders keys in three stages: by letters without regard to case, then shorter before longer, then
// lower case before upper. So "cat" comes before "Dog", before "cat2" and before "Cat". The result
// is -1, 0 or 1, and 0 means that the keys are identical.
int WBSkinFlow::CompareKeys(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    // Compared as unsigned bytes, so that those from 128 up sort after ASCII whether or not char
    // is signed.
    for (size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return static_cast<unsigned char>(Lower(a[i])) < static_cast<unsigned char>(Lower(b[i])) ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Reached only when the keys have the same length and differ in case at most; the first
    // difference decides.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) {
            const bool aLower = a[i] >= 'a' && a[i] <= 'z';
            const bool bLower = b[i] >= 'a' && b[i] <= 'z';
            if (aLower != bLower)
                return aLower ? -1 : 1;
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    return 0;
}

// Unlocked skins come first, by key. Two locked ones never count as before each other, and the
// stable sort then keeps their order: locked Z, open b, locked A, open a becomes a, b, Z, A.
void WBSkinFlow::SortSettingsByUnlock(std::vector<std::shared_ptr<PlayerSkinSettings>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const bool aOpen = GameProgress::IsUnlock(a->key);
        const bool bOpen = GameProgress::IsUnlock(b->key);
        if (aOpen != bOpen)
            return aOpen;
        return aOpen && CompareKeys(a->key, b->key) < 0;
    });
}

const engine::ListenerTable& WBSkinFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&WBSkinFlow::OnShowSkinWindow>("OnShowSkinWindow", {GameEvent::ShowSkinWindow}),
    };
    return table;
}

void WBSkinFlow::OnEnable() {
    // The callback holds a Ref, not this, so a call that comes after the component is gone does
    // nothing. OnDisable removes it, so enabling the flow again does not leave two in place.
    engine::Ref<WBSkinFlow> self(this);
    languageCallback_ = engine::Localization::AddChangedCallback([self] {
        if (WBSkinFlow* live = self.Get())
            live->OnLanguageChange();
    });
}

void WBSkinFlow::OnDisable() {
    engine::Localization::RemoveChangedCallback(languageCallback_);
}

void WBSkinFlow::OnDestroy() {
    // A window gone while open gives the players their input back, as a close would.
    if (showing) {
        if (VeInputManager* input = VeInputManager::GetInstance())
            input->Active();
        InGameUIManager::ListenToInput = true;
    }
    // Neither the waiting build nor the waiting switch-off may act for a window that is gone; the
    // latter would undo the return of the input above.
    if (delayTween)
        delayTween->Cancel();
    if (inputOffDelay)
        inputOffDelay->Cancel();
}

// Gives null for an index outside the list, and so for an empty list. The skin belongs to
// settings, so the pointer must not be kept beyond the next opening, which clears them.
const PlayerSkinSettings* WBSkinFlow::SkinAt(int index) const {
    if (index < 0 || index >= static_cast<int>(settings.size()))
        return nullptr;
    return settings[static_cast<size_t>(index)].get();
}

void WBSkinFlow::OnShowSkinWindow(int showIndex) {
    if (showIndex == 0)
        ShowKitty();
    else
        ShowToast();
}

void WBSkinFlow::ShowKitty() {
    // A request while the window is open is dropped, so skinType cannot change under a list built
    // for the other character.
    if (showing)
        return;
    skinType = 0;
    // Set before Show, which starts the slide from wherever the window stands at that moment.
    if (engine::ui::RectTransform* window = skinWindowsTF.Get())
        window->anchoredPosition = skinWindowsAnchorRStart;
    UpdateWindowTitle();
    GameUtil::Dispatch(this, GameEvent::PixelCameraLookAt, pixelCamOffsetL, pixelCamZoom);
    if (engine::ui::RectTransform* desc = descNodeTF.Get())
        desc->anchoredPosition = descAnchorL;
    Show();
}

// The same steps as ShowKitty with the sides swapped; both use the one window, so everything that
// differs has to be set again here.
void WBSkinFlow::ShowToast() {
    if (showing)
        return;
    skinType = 1;
    if (engine::ui::RectTransform* window = skinWindowsTF.Get())
        window->anchoredPosition = skinWindowsAnchorLStart;
    UpdateWindowTitle();
    GameUtil::Dispatch(this, GameEvent::PixelCameraLookAt, pixelCamOffsetR, pixelCamZoom);
    if (engine::ui::RectTransform* desc = descNodeTF.Get())
        desc->anchoredPosition = descAnchorR;
    Show();
}

engine::Task<void> WBSkinFlow::DelayedInputOff(engine::CancellationToken token) {
    co_await GameUtil::TaskDelay(this, 0.1f, token);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
}

engine::Task<void> WBSkinFlow::DelayedBuild(engine::CancellationToken token) {
    // Show activates the window only after starting this task, and the wait puts the filling of
    // the grid after that.
    co_await GameUtil::WaitForNextFrame(this, token);
    UpdateScroller();
    UpdateDesc();
    // Comes last, since there is nothing to scroll to before UpdateScroller has generated the
    // cells.
    if (engine::ui::GridScroller* grid = gridScroller.Get())
        grid->JumpTo(SelectedIndex, engine::ui::GridScroller::JumpMode::Centred);
}

void WBSkinFlow::Show() {
    if (inputOffDelay)
        inputOffDelay->Cancel();
    // A new source for each opening, as the one cancelled by the last close cannot be used again.
    inputOffDelay = std::make_shared<engine::CancellationTokenSource>();
    DelayedInputOff(inputOffDelay->Token()).Forget();
    InGameUIManager::ListenToInput = false;
    SlowMotion::InA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    showing = true;
    VeskSFXUtil::PlaySFX(this, openSfx);
    GameUtil::Dispatch(this, GameEvent::ShowBuildingUI);
    // The first visit is recorded once. Later openings find the feature on and ask for no save on
    // its account.
    if (!GameProgress::HasFeature("Player Check Skin")) {
        GameProgress::SetFeatureOn("Player Check Skin");
        GameProgress::ShouldSave = true;
    }
    // The keys worn at opening are kept for Hide, which compares them to see whether the choice
    // has changed.
    if (PlayerSkinManager* manager = PlayerSkinManager::instance.Get()) {
        storedKittyKey = manager->skinData.kittySkinKey;
        storedToastKey = manager->skinData.toastSkinKey;
    }
    // Has to run before the delayed build, which reads the list and the index it sets.
    FindSelectedIndex();
    if (delayTween)
        delayTween->Cancel();
    delayTween = std::make_shared<engine::CancellationTokenSource>();
    DelayedBuild(delayTween->Token()).Forget();
    if (engine::ui::RectTransform* window = skinWindowsTF.Get()) {
        window->gameObject()->SetActive(true);
        engine::Ref<engine::ui::RectTransform> target(window);
        // skinType picks the resting place here, so it must match the start position set by the
        // caller, or the window would cross the screen.
        TweenExt::setTweenId(TweenExt::Tween(this, window->anchoredPosition,
                                             skinType == 0 ? skinWindowsAnchorR : skinWindowsAnchorL)
                                 .SetTime(0.4f)
                                 .SetEase(engine::Easing::OutBack)
                                 .SetOnUpdateVector2([target](engine::Vector2 at) {
                                     if (engine::ui::RectTransform* rect = target.Get())
                                         rect->anchoredPosition = at;
                                 }),
                             posTween);
    }
}

void WBSkinFlow::FindSelectedIndex() {
    settings.clear();
    if (skinType == 0)
        Append(settings, PlayerSkinManager::GetKittySettingsList());
    else
        Append(settings, PlayerSkinManager::GetToastSettingsList());
    // Drops a skin that is locked and does not count towards progress, so it stays unseen until it
    // is unlocked; a locked one that counts is listed. Null entries go too, and the sort and the
    // loops below rely on that when they read a key.
    std::erase_if(settings, [](const std::shared_ptr<PlayerSkinSettings>& skin) {
        return !skin || !(skin->countToProgress || GameProgress::IsUnlock(skin->key));
    });
    SortSettingsByUnlock(settings);
    // The list as shown, unlocked first: scenarios see which skins a slot offers.
    std::string listed = skinType == 0 ? "wardrobe kitty unlocked" : "wardrobe toast unlocked";
    // The sort has put the unlocked skins first, so the word is written once, before the first
    // locked one: a and b open with c locked gives a, b, locked, c.
    bool lockedMarked = false;
    for (const std::shared_ptr<PlayerSkinSettings>& skin : settings) {
        if (!lockedMarked && !GameProgress::IsUnlock(skin->key)) {
            listed += " locked";
            lockedMarked = true;
        }
        listed += " " + engine::PlayTrace::Quote(skin->key);
    }
    engine::PlayTrace::Write("menu", listed);
    // The first entry stays selected if there is no manager or the worn skin is not in the list.
    SelectedIndex = 0;
    PlayerSkinManager* manager = PlayerSkinManager::instance.Get();
    if (!manager)
        return;
    const std::string& current =
        skinType == 0 ? manager->skinData.kittySkinKey : manager->skinData.toastSkinKey;
    for (size_t i = 0; i < settings.size(); ++i)
        if (settings[i]->key == current) {
            SelectedIndex = static_cast<int>(i);
            break;
        }
}

void WBSkinFlow::UpdateScroller() {
    engine::ui::GridScroller* grid = gridScroller.Get();
    if (!grid)
        return;
    grid->Clear();
    engine::Ref<WBSkinFlow> self(this);
    grid->Generate(static_cast<int>(settings.size()), [self](engine::GameObject& cell) {
        // The cell gets its flow before it is activated, so it is already set up when it becomes
        // visible.
        if (auto* view = cell.GetComponent<WBSkinViewCell>())
            view->InitCell(self.Get());
        cell.SetActive(true);
    });
}

// Refreshes the cells that exist without generating them again, so the scroll position is kept.
// Cells with a negative index are passed over.
void WBSkinFlow::UpdateSelection() {
    if (engine::ui::GridScroller* grid = gridScroller.Get())
        for (engine::ui::GridScrollerCell* cell : grid->Cells())
            if (auto* view = cell->GetComponent<WBSkinViewCell>(); view && cell->index >= 0)
                view->UpdateCell();
}

void WBSkinFlow::UpdateDesc() {
    engine::ui::Text* label = descLabel.Get();
    if (!label)
        return;
    // An index without a skin, as with an empty list, clears the text and leaves no old
    // description behind.
    const PlayerSkinSettings* skin = SkinAt(SelectedIndex);
    label->text =
        skin ? engine::Localization::TranslateOrTerm(fmt::format("items/{}", skin->key)) : std::string();
}

void WBSkinFlow::UpdateWindowTitle() {
    if (engine::ui::Text* title = windowTitle.Get())
        title->text = engine::Localization::TranslateOrTerm(
            skinType == 0 ? "main menu/kitty skin window title" : "main menu/toast skin window title");
}

void WBSkinFlow::OnLanguageChange() {
    // A closed window needs no update: opening it sets the title and the description afresh in the
    // language of that time.
    if (!showing)
        return;
    UpdateWindowTitle();
    UpdateDesc();
}

void WBSkinFlow::UseSelected() {
    const PlayerSkinSettings* skin = SkinAt(SelectedIndex);
    PlayerSkinManager* manager = PlayerSkinManager::instance.Get();
    if (!skin || !manager)
        return;
    if (skinType == 0)
        manager->UseKittySkin(skin->key);
    else
        manager->UseToastSkin(skin->key);
}

void WBSkinFlow::OnSelect(int index) {
    // An index outside the list changes nothing, not even the sound.
    if (!SkinAt(index))
        return;
    // Stored first, because the three calls after it read the selection from here.
    SelectedIndex = index;
    UpdateSelection();
    UpdateDesc();
    UseSelected();
    if (engine::ui::GridScroller* grid = gridScroller.Get())
        grid->JumpTo(index, engine::ui::GridScroller::JumpMode::OnScreen);
    VeskSFXUtil::PlaySFX(this, selectSfx);
    if (index != 0)
        ZuriAchievement::TryUnlock(ACHIEVEMENT_KEY);
}

void WBSkinFlow::OnSelectByDirection(int indexOffset) {
    if (settings.empty())
        return;
    // A step past an end stops at that end: with 8 skins in rows of 3, down from 6 gives 9 and
    // ends at 7, and up from 1 gives -2 and ends at 0. A step left from the start of a row leads
    // to the end of the row above.
    const int target = std::clamp(SelectedIndex + indexOffset, 0, static_cast<int>(settings.size()) - 1);
    const PlayerSkinSettings* skin = SkinAt(target);
    // Since the unlocked skins come first, a locked target lies beyond the last usable one. The
    // selection then stays where it is and does not move to the nearest unlocked skin.
    if (!skin || !GameProgress::IsUnlock(skin->key))
        return;
    SelectedIndex = target;
    UpdateSelection();
    UpdateDesc();
    UseSelected();
    if (engine::ui::GridScroller* grid = gridScroller.Get())
        grid->JumpTo(target, engine::ui::GridScroller::JumpMode::Centred);
    VeskSFXUtil::PlaySFX(this, selectSfx);
    if (target != 0)
        ZuriAchievement::TryUnlock(ACHIEVEMENT_KEY);
}

void WBSkinFlow::Update() {
    if (!showing)
        return;
    VeInputManager* input = VeInputManager::GetInstance();
    if (!input)
        return;
    // Cancel comes first and ends the frame's work, so a direction pressed with it cannot change
    // the skin after Hide has saved the choice.
    if (input->IsUICancelDown()) {
        Hide();
        return;
    }
    if (input->IsUIMoveUp())
        OnSelectByDirection(-CellPerRow);
    else if (input->IsUIMoveDown())
        OnSelectByDirection(CellPerRow);
    else if (input->IsUIMoveLeft())
        OnSelectByDirection(-1);
    else if (input->IsUIMoveRight())
        OnSelectByDirection(1);
}

void WBSkinFlow::Hide() {
    if (!showing)
        return;
    // The delayed switch-off must not land after the close.
    if (inputOffDelay)
        inputOffDelay->Cancel();
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    // The manager saves at every close, but a progress save is asked for only if a key differs
    // from those stored at opening. Trying a skin on and going back to the old one asks for none.
    if (PlayerSkinManager* manager = PlayerSkinManager::instance.Get()) {
        manager->Save();
        // Written with the next progress save, so that a game killed later keeps the choice.
        if (manager->skinData.kittySkinKey != storedKittyKey ||
            manager->skinData.toastSkinKey != storedToastKey)
            GameProgress::ShouldSave = true;
    }
    // Closed within a frame of opening, the window would otherwise have its grid filled while it
    // slides out.
    if (delayTween)
        delayTween->Cancel();
    showing = false;
    GameUtil::Dispatch(this, GameEvent::HideBuildingUI);
    VeskSFXUtil::PlaySFX(this, openSfx);
    // No offset and a zoom of 1 undo the look past the window that the opening asked for.
    GameUtil::Dispatch(this, GameEvent::PixelCameraLookAt, engine::Vector3::zero(), 1.0f);
    engine::ui::RectTransform* window = skinWindowsTF.Get();
    // Without a window no slide will end and switch the menus back on, so it happens at once.
    if (!window) {
        InGameUIManager::ListenToInput = true;
        return;
    }
    engine::Ref<engine::ui::RectTransform> target(window);
    engine::Ref<WBSkinFlow> self(this);
    // The slide starts from the current position, so a window closed while still coming in turns
    // back from where it is.
    TweenExt::setTweenId(TweenExt::Tween(this, window->anchoredPosition,
                                         skinType == 1 ? skinWindowsAnchorLStart : skinWindowsAnchorRStart)
                             .SetTime(0.25f)
                             .SetEase(engine::Easing::InCubic)
                             .SetOnUpdateVector2([target](engine::Vector2 at) {
                                 if (engine::ui::RectTransform* rect = target.Get())
                                     rect->anchoredPosition = at;
                             })
                             .SetOnComplete([self, target] {
                                 // The cells are removed only when the window has left, so it does
                                 // not slide out empty. The menus, too, listen again only from
                                 // here on. The flow and the window are checked separately, as
                                 // either may be gone by then.
                                 if (WBSkinFlow* live = self.Get())
                                     if (engine::ui::GridScroller* grid = live->gridScroller.Get())
                                         grid->Clear();
                                 if (engine::ui::RectTransform* rect = target.Get())
                                     rect->gameObject()->SetActive(false);
                                 InGameUIManager::ListenToInput = true;
                             }),
                         posTween);
}
