/*
 * Moves the tool bar between its hidden, one-row and full states and decides which palette fills
 * the single row. Requests go out as SelectToolTab and ToolViewExpand events, and the handlers
 * registered here do the work when those events arrive, so a request sent from elsewhere takes the
 * same path. The handlers keep the outcome in selectedTab and isExpanded. ShowOne, ShowFull and
 * Hide animate through four tween handles, while InstantHide cancels those handles and writes the
 * end values directly.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolRowEntry.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenExt.h"

// The cast picks the int overload of OnSelectToolTab, which applies a selection; the string
// overload only sends the event.
const engine::ListenerTable& LdToolBarUi::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<static_cast<void (LdToolBarUi::*)(int)>(&LdToolBarUi::OnSelectToolTab)>(
            "OnSelectToolTab", {LDEvent::SelectToolTab}),
        engine::On<&LdToolBarUi::OnToolViewExpand>("OnToolViewExpand", {LDEvent::ToolViewExpand}),
    };
    return table;
}

void LdToolBarUi::Awake() {
    if (!thisRectTF)
        thisRectTF = GetComponent<engine::ui::RectTransform>();
}

void LdToolBarUi::Start() {
    Init();
}

void LdToolBarUi::Init() {
    if (LdRecentUnitToolView* recent = recentToolBox.Get())
        recent->Init();
    const std::vector<ToolCatalogueEntry>& catalogue = UnitSettings::ToolCatalogueList();
    // Rows and groups pair up by position and the shorter list ends the loop: with five groups and
    // four rows, the fifth group gets no row.
    for (std::size_t i = 0; i < catalogue.size() && i < toolRowEntries.size(); ++i)
        if (LdUnitToolRowEntry* row = toolRowEntries[i].Get())
            row->SetData(catalogue[i].title, catalogue[i].data);
    // selectedTab starts at -1, so this first selection is not dropped as a repeat.
    GameUtil::Dispatch(this, LDEvent::SelectToolTab, LdToolTabUi::TAB_MAIN);
}

void LdToolBarUi::OnSelectToolTab(int index) {
    if (index == selectedTab)
        return;
    const std::optional<std::string> tab = LdToolTabUi::GetTabString(index);
    // An index outside the tabs names no palette; the shown one stays.
    if (!tab)
        return;
    selectedTab = index;
    LdRecentUnitToolView* recent = recentToolBox.Get();
    LdFixUnitToolView* fixed = fixToolBox.Get();
    if (index == LdToolTabUi::TAB_RECENT) {
        if (recent) {
            recent->gameObject()->SetActive(true);
            // The history is read with the library's preferences, after the bar was first built.
            recent->UpdateButtons();
            // The selection mark is set after the buttons are updated, so it is applied to the
            // current history; when no unit is being selected it is taken off instead.
            if (LdUiManager::IsSelectingUnit)
                recent->UpdateSelected();
            else
                recent->DisabledSelected();
        }
        if (fixed)
            fixed->gameObject()->SetActive(false);
        return;
    }
    if (recent)
        recent->gameObject()->SetActive(false);
    if (!fixed)
        return;
    fixed->gameObject()->SetActive(true);
    // The tab's name doubles as the group's title; the comparison is exact and the first match
    // wins. Without a match the palette stays on with the data it had before, a case
    // LdToolCatalogueCheck reports.
    for (const ToolCatalogueEntry& entry : UnitSettings::ToolCatalogueList())
        if (entry.title == *tab) {
            fixed->SetData(entry.title, entry.data);
            break;
        }
}

// Only turns the name into an index and sends it; the int overload acts when the event comes back.
void LdToolBarUi::OnSelectToolTab(const std::string& tab) {
    GameUtil::Dispatch(this, LDEvent::SelectToolTab, LdToolTabUi::GetTabIndex(tab));
}

// The flag flips before the event goes out, and OnToolViewExpand then stores the same value again.
void LdToolBarUi::ToggleExpand() {
    isExpanded = !isExpanded;
    SetExpand(isExpanded);
}

void LdToolBarUi::SetExpand(bool state) {
    GameUtil::Dispatch(this, LDEvent::ToolViewExpand, state);
}

// The label text depends on isExpanded, so the caller must store the new state first: true gives
// "Less", false gives "More".
void LdToolBarUi::SetExpandFaces(const std::shared_ptr<engine::Sprite>& sprite) {
    for (engine::ui::Image* face : {expandBarButton1.Get(), expandBarButton2.Get()}) {
        if (!face)
            continue;
        if (sprite) {
            face->sprite = sprite;
        } else if (engine::ui::Text* label = face->GetComponentInChildren<engine::ui::Text>()) {
            // Without the sprites the face's label says which way the button goes.
            label->text = isExpanded ? kCollapseText : kExpandText;
        }
    }
}

void LdToolBarUi::OnToolViewExpand(bool state) {
    isExpanded = state;
    if (state) {
        ShowFull();
        SetExpandFaces(expandDownSp);
        // The std::string argument selects the overload that sends the event, so other listeners
        // hear of the switch too. Collapsing selects no tab, so the bar comes down with the
        // current one still chosen.
        OnSelectToolTab(std::string(LdToolTabUi::TABS[LdToolTabUi::TAB_RECENT]));
    } else {
        ShowOne();
        SetExpandFaces(expandUpSp);
    }
}

void LdToolBarUi::SlideTo(float y) {
    engine::ui::RectTransform* rect = thisRectTF.Get();
    if (!rect)
        return;
    // Only y moves; x keeps the value it has at the time of the call.
    TweenExt::setTweenId(TweenExt::TweenPos(rect, {rect->anchoredPosition.x, y, 0}, kSlideTime)
                             .SetEase(engine::Easing::OutCubic),
                         posTween);
}

void LdToolBarUi::ScalePlayButton(float to, float time, engine::Easing ease) {
    if (engine::Transform* play = playButton.Get())
        TweenExt::setTweenId(TweenExt::TweenScale(play, engine::Vector3::one() * to, time).SetEase(ease),
                             playButtonScaleTween);
}

void LdToolBarUi::ScaleTabs(float to, float time, engine::Easing ease, float overshoot) {
    if (engine::Transform* tabs = tabUiTF.Get())
        TweenExt::setTweenId(TweenExt::TweenScaleY(tabs, to, time).SetEase(ease).SetOvershoot(overshoot),
                             tabScaleTween);
}

void LdToolBarUi::ShowOne() {
    SlideTo(kOneRowY);
    // Has to follow SlideTo, which puts the new slide into posTween. The rows stay on during the
    // 0.2 second descent and go off at its end, so they do not vanish from a bar still on its way
    // down. The callback holds a Ref because the bar may be destroyed before the slide ends.
    if (engine::Tween* slide = posTween.tween()) {
        engine::Ref<LdToolBarUi> self(this);
        slide->SetOnComplete([self] {
            if (LdToolBarUi* bar = self.Get())
                bar->SetExpandGroupVisual(false);
        });
    }
    ScalePlayButton(1, kPopTime, engine::Easing::OutElastic);
    ScaleTabs(1, kPopTime, engine::Easing::OutElastic, kTabOvershoot);
    HideMask();
}

void LdToolBarUi::ShowFull() {
    // The target is the bar's own height, read at the time of the call: a bar 420 high slides to y
    // 420, where ShowOne stops at 100.
    if (engine::ui::RectTransform* rect = thisRectTF.Get())
        SlideTo(rect->rect().height);
    ScalePlayButton(0, kSlideTime, engine::Easing::OutCubic);
    ScaleTabs(1, kPopTime, engine::Easing::OutElastic, kTabOvershoot);
    ShowMask();
    // Unlike in ShowOne, the rows switch at once, so they are already there while the bar rises.
    SetExpandGroupVisual(true);
}

// Leaves the rows, isExpanded and selectedTab as they are; just the position, the scales and the
// mask's alpha change.
void LdToolBarUi::Hide() {
    SlideTo(0);
    ScalePlayButton(0, kSlideTime, engine::Easing::OutCubic);
    ScaleTabs(0, kSlideTime, engine::Easing::OutCubic);
    HideMask();
}

// Jumps to the values Hide animates towards, and also switches the expanded rows off.
void LdToolBarUi::InstantHide() {
    // A motion still running would carry the bar on after the jump.
    posTween.Cancel();
    playButtonScaleTween.Cancel();
    tabScaleTween.Cancel();
    maskAlphaTween.Cancel();
    if (engine::ui::RectTransform* rect = thisRectTF.Get())
        rect->anchoredPosition.y = 0;
    if (engine::Transform* play = playButton.Get())
        play->SetLocalScale(engine::Vector3::zero());
    // Only y is flattened, because ScaleTabs animates y alone: with x at 0 as well, ShowOne would
    // not bring the strip back.
    if (engine::Transform* tabs = tabUiTF.Get())
        tabs->SetLocalScale({1, 0, 1});
    if (engine::ui::Image* mask = exitMask.Get())
        mask->color.a = 0;
    SetExpandGroupVisual(false);
}

// Changes the alpha and not the object's active flag; a mask that is itself switched off gets no
// tween.
void LdToolBarUi::ShowMask() {
    engine::ui::Image* mask = exitMask.Get();
    if (!mask || !mask->gameObject()->activeSelf())
        return;
    TweenExt::setTweenId(
        TweenExt::TweenAlpha(mask->rectTransform(), kMaskAlpha, kMaskTime).SetEase(engine::Easing::OutSine),
        maskAlphaTween);
}

void LdToolBarUi::HideMask() {
    engine::ui::Image* mask = exitMask.Get();
    if (!mask || !mask->gameObject()->activeSelf())
        return;
    TweenExt::setTweenId(
        TweenExt::TweenAlpha(mask->rectTransform(), 0, kMaskTime).SetEase(engine::Easing::OutSine),
        maskAlphaTween);
}

void LdToolBarUi::SetExpandGroupVisual(bool state) {
    for (const auto& ref : toolRowEntries)
        if (LdUnitToolRowEntry* row = ref.Get())
            row->gameObject()->SetActive(state);
    for (const auto& ref : showOnExpand)
        if (engine::GameObject* object = ref.Get())
            object->SetActive(state);
}

// activeInHierarchy also rules out a palette whose parent is off. Once the bar has collapsed its
// rows are inactive, so they are skipped here.
void LdToolBarUi::EnterEditMode() {
    if (LdRecentUnitToolView* recent = recentToolBox.Get();
        recent && recent->gameObject()->activeInHierarchy())
        recent->RefreshMainSprite();
    if (LdFixUnitToolView* fixed = fixToolBox.Get(); fixed && fixed->gameObject()->activeInHierarchy())
        fixed->RefreshMainSprite();
    for (const auto& ref : toolRowEntries)
        if (LdUnitToolRowEntry* row = ref.Get(); row && row->gameObject()->activeInHierarchy())
            row->RefreshMainSprite();
}
