#pragma once
// The hub's mini-game cabinet: a window that shows the games on offer as a carousel of three
// pictures (previous, current, next), wrapping at both ends, and loads the chosen game's scene. The
// number on offer grows with the worlds opened; the chosen index is kept between openings within one
// hub scene.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "tween/TweenID.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class FakeButton;
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

class WBMiniGamesFlow : public engine::EventListener {
public:
    engine::Ref<engine::ui::RectTransform> mainWindowsTF;
    engine::Ref<engine::ui::CanvasGroup> blackBG;
    std::array<engine::Ref<engine::ui::Image>, 3> miniGamesImages;
    // The game's title written on each picture (its term), in the pictures' order; none leaves them blank.
    std::array<engine::Ref<engine::ui::Text>, 3> miniGamesLabels;
    std::vector<std::string> miniGamesTitles;
    engine::Ref<engine::ui::RectTransform> imageRootTF;
    engine::Vector2 imageAnchorC, imageAnchorL, imageAnchorR;
    engine::Ref<FakeButton> leftButton, rightButton, enterButton;
    // One picture (a colour) and one scene path per game, in the order they become available.
    std::vector<engine::Color> miniGamesSprites;
    std::vector<std::string> miniGamesScenes;
    std::string openSfx = "Play_sfx_basement_open_ui_list";
    std::string selectSfx = "Play_sfx_dialog_tick";

    int currentIndex = 0;
    int maxIndex = 1;
    bool showing = false;

    void Update() override;
    void OnDestroy() override;

    void OnShowMiniGamesWindow() { Show(); }
    void Show();
    void Hide();
    void Last();
    void Next();
    void Enter();
    // The picture at a carousel index; below 0 the last, at or past the end the first.
    engine::Color GetSprite(int index) const;
    // The title's term at a carousel index, wrapped as the pictures are; empty without one.
    std::string GetTitle(int index) const;
    // The games on offer by the worlds opened, no more than both lists hold.
    int CheckUnlcok() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> DelayedInputOff(engine::CancellationToken token);
    void FillSlots();
    void Step(int by, engine::Vector2 from, FakeButton* button);
    // Below 0 the last, at or past the offer the first.
    int Wrap(int index) const;

    TweenID showTween, alphaTween, imagePosTween;
    std::shared_ptr<engine::CancellationTokenSource> inputOffDelay_;
    // Set by `Enter`: the hub goes with the window open, and a cabinet destroyed then gives the input back.
    bool entered_ = false;
};
