#pragma once
// The tool bar at the bottom of the editing screen. Hidden it sits at y 0, collapsed at y 100 (one
// row: the tab strip and one palette, the Quick palette or a catalogue group's), expanded at its own
// height (a row per catalogue group under a dimming mask). Expanding always shows the Quick tab; the
// session pauses the tool loop while the bar is expanded. A tab is switched only when the index
// changes. Each motion runs on its own handle, so a new one takes over from a running one.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}
namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui

class LdFixUnitToolView;
class LdRecentUnitToolView;
class LdUnitToolRowEntry;

class LdToolBarUi : public engine::EventListener {
public:
    static constexpr float kOneRowY = 100;
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kPopTime = 0.6f;
    static constexpr float kTabOvershoot = 4;
    static constexpr float kMaskAlpha = 0.84f;
    static constexpr float kMaskTime = 0.1f;
    static constexpr const char* kExpandText = "More";
    static constexpr const char* kCollapseText = "Less";

    engine::Ref<engine::Transform> playButton;
    engine::Ref<engine::Transform> tabUiTF;
    engine::Ref<LdRecentUnitToolView> recentToolBox;
    engine::Ref<LdFixUnitToolView> fixToolBox;
    engine::Ref<engine::ui::Image> expandBarButton1;
    engine::Ref<engine::ui::Image> expandBarButton2;
    engine::Ref<engine::ui::Image> exitMask;
    std::vector<engine::Ref<LdUnitToolRowEntry>> toolRowEntries;
    std::vector<engine::Ref<engine::GameObject>> showOnExpand;
    // Without sprites the faces' labels read "More" and "Less".
    std::shared_ptr<engine::Sprite> expandUpSp;
    std::shared_ptr<engine::Sprite> expandDownSp;
    engine::Ref<engine::ui::RectTransform> thisRectTF;
    TweenID posTween;
    TweenID maskAlphaTween;
    TweenID playButtonScaleTween;
    TweenID tabScaleTween;
    bool isExpanded = false;
    int selectedTab = -1;

    void Awake() override;
    void Start() override;
    // The Quick palette from the history, the rows from the catalogue, then the "Main" tab.
    void Init();

    void OnSelectToolTab(int index);
    void OnSelectToolTab(const std::string& tab);
    void ToggleExpand();
    void SetExpand(bool state);
    void OnToolViewExpand(bool state);

    void ShowOne();
    void ShowFull();
    void Hide();
    void InstantHide();
    void ShowMask();
    void HideMask();
    void SetExpandGroupVisual(bool state);
    // Every active palette takes the icons of the level's theme.
    void EnterEditMode();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void SlideTo(float y);
    void ScalePlayButton(float to, float time, engine::Easing ease);
    void ScaleTabs(float to, float time, engine::Easing ease, float overshoot = 1);
    void SetExpandFaces(const std::shared_ptr<engine::Sprite>& sprite);
};
