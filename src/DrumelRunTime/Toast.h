#pragma once
// The scene's on-screen message panel: queued messages show one after the other, and the panel
// slides away a while after the last one. The newest panel in the scenes wins.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

class Toast : public engine::Behaviour {
public:
    static constexpr const char* FullName = "Toast";
    static constexpr int kCapacity = 15;
    static constexpr float kShowNextInterval = 0.5f;
    static constexpr float kHideDelay = 1.6f;

    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Vector3 visiblePos;
    float moveOffset = 60.0f;
    TweenID showTween;
    TweenID hideTween;
    TweenID delayTween;
    TweenID showNextTween;

    static engine::Ref<Toast> instance;

    std::array<std::string, kCapacity> stringArray;
    int strReadPointer = -1;
    int strWritePointer = -1;
    unsigned remainCount = 0;

    engine::Vector3 invisiblePos() const { return visiblePos + engine::Vector3::up() * moveOffset; }

    // Ignored in a scene without a panel.
    static void Show(const std::string& text);
    void _Show(const std::string& text);
    void AddStr(const std::string& text);
    void ShowPanel();
    void ShowNextOrHide();
    void HidePanel();
    void ClearPointer();
    const std::string& currentStr() const;
    // Shows the local time as "hh:mm:ss".
    void Test();

    void Awake() override;
    void Start() override;

private:
    void PlacePanel(engine::Vector3 at);
};
