/*
 * Declares a panel that is both an event listener and the scroll target its setting rows are given
 * on initialisation. Its references must be filled from outside; the code checks most of them
 * before use.
 */
#pragma once
// The accessibility panel of the settings screen: the slow-motion strength slider and its label.
#include "game/ui/settings/rows/IGameGUIPanel.h"

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class MenuOrderUpdater;

class AllyPanel : public engine::EventListener, public IGameGUIPanel {
public:
    // The translated text is used as a format pattern that receives the slow-motion scale.
    static constexpr const char* SLOW_MOTION_SLIDER_KEY = "game settings/ally slow motion slider desc";

    // Selected at the end of each opening, after the rows are ready.
    engine::Ref<engine::GameObject> firstMenuGO;
    engine::Ref<engine::ui::Slider> slowMotionSlider;
    engine::Ref<engine::ui::Text> slowMotionSliderLabel;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollContentRect;
    engine::Ref<engine::ui::RectTransform> scrollViewportRect;
    // Optional; when set, it is refreshed before the first entry is selected.
    engine::Ref<MenuOrderUpdater> menuOrderUpdater;
    // What was selected when the panel was enabled; overwritten at each enable and selected again
    // by Exit.
    engine::Ref<engine::GameObject> selectedGOCache;

    void OnEnable() override;
    void OnDisable() override;
    void Exit();
    // Reads from SlowMotion into the widgets, the opposite direction of OnTimeScaleSlider.
    void UpdatePanelData();
    void OnTimeScaleSlider();
    void OnScrollTo(float newPosY, float entryHeight) override;
    void OnScrollToStart() override;
    void OnScrollToEnd() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> Opening();
    void UpdateLabel();
    // Ends the opening routine when the object goes inactive before it finished.
    engine::CancellationTokenSource opening_;
};
