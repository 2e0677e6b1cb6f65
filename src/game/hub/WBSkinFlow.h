#pragma once
// The wardrobe window of the hub: a grid of the cat's or the toast's skins, three to a row, and the
// selected skin's description. The direction actions move the selection over unlocked skins (clamped
// at the ends), a click picks an unlocked cell; each choice is worn at once and stored in the slot when
// the window closes. Locked skins that count towards progress show as locked cells; the others are
// not listed.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerSkinSettings;
namespace engine {
struct Template;
}
namespace engine::ui {
class GridScroller;
class RectTransform;
class Text;
} // namespace engine::ui

class WBSkinFlow : public engine::EventListener {
public:
    static constexpr int CellPerRow = 3;
    static constexpr const char* SKIN_LANG = "items/{0}";
    static constexpr const char* ACHIEVEMENT_KEY = "MAIN_ACHIEVEMENT_15";

    engine::Ref<engine::ui::RectTransform> skinWindowsTF;
    engine::Vector2 skinWindowsAnchorL, skinWindowsAnchorLStart, skinWindowsAnchorR, skinWindowsAnchorRStart;
    engine::Ref<engine::ui::Text> windowTitle;
    engine::Ref<engine::ui::Text> descLabel;
    engine::Ref<engine::ui::RectTransform> descNodeTF;
    engine::Vector2 descAnchorL, descAnchorR;
    engine::Ref<engine::ui::GridScroller> gridScroller;
    engine::Vector3 pixelCamOffsetL, pixelCamOffsetR;
    float pixelCamZoom = 2;
    std::string openSfx = "Play_sfx_basement_open_ui_list";
    std::string selectSfx = "Play_sfx_dialog_tick";

    int SelectedIndex = 0;
    int skinType = 0;
    bool showing = false;
    std::vector<std::shared_ptr<PlayerSkinSettings>> settings;
    const std::vector<std::shared_ptr<PlayerSkinSettings>>& SettingsList() const { return settings; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnShowSkinWindow(int showIndex);
    void ShowKitty();
    void ShowToast();
    void Show();
    void Hide();
    void OnSelect(int index);
    void OnSelectByDirection(int indexOffset);
    void FindSelectedIndex();
    void UpdateScroller();
    void UpdateSelection();
    void UpdateDesc();
    void UpdateWindowTitle();
    void OnLanguageChange();
    // The skin at a list index, or none outside the list.
    const PlayerSkinSettings* SkinAt(int index) const;

    // Unlocked first, those by key; locked ones keep their order. Stable.
    static void SortSettingsByUnlock(std::vector<std::shared_ptr<PlayerSkinSettings>>& list);
    // The key order: ASCII letters compared without case, then lower before upper, then by byte; the
    // same on every machine, whatever its locale.
    static int CompareKeys(std::string_view a, std::string_view b);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> DelayedInputOff(engine::CancellationToken token);
    engine::Task<void> DelayedBuild(engine::CancellationToken token);
    void UseSelected();

    TweenID posTween;
    // The frame-delayed build and the delayed input switch; a close cancels both.
    std::shared_ptr<engine::CancellationTokenSource> delayTween;
    std::shared_ptr<engine::CancellationTokenSource> inputOffDelay;
    std::string storedKittyKey, storedToastKey;
    int languageCallback_ = 0;
};
