#pragma once
// One cell of the level grid: the level's thumbnail and title. A click opens the level in the editor,
// Shift-click (either Shift) plays it, a right click or a long press opens the cell menu; "UI Submit"
// and "UI Play" do the same for the selected cell, and the arrow keys walk the grid. A cell dragged
// onto a folder row moves the level there (Shift copies it), onto a tag chip adds or removes the tag;
// a finger dragged up or down scrolls the grid instead.
// Nothing happens while dragging or while a transition runs.

#include "Drumel.Common/Direction.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"
#include "tween/TweenID.h"

#include <memory>

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class ScrollRect;
class Text;
} // namespace engine::ui
class LdInputManager;
class LevelCellData;
class LevelListPanel;

class LevelInfoCell : public engine::ui::Selectable,
                      public engine::ui::PointerClickHandler,
                      public engine::ui::BeginDragHandler,
                      public engine::ui::DragHandler,
                      public engine::ui::EndDragHandler,
                      public engine::ui::DropHandler {
public:
    static constexpr const char* DROP_TARGET_TAG = "UI Drop Target";
    // Held this long without moving, a press opens the menu (touch has no right button).
    static constexpr float kLongPressSeconds = 0.6f;

    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Image> rawImage;
    engine::Color disableColor{0.35f, 0.37f, 0.42f, 1};
    engine::Ref<LevelListPanel> listPanel;
    std::shared_ptr<LevelCellData> levelCellData;
    engine::Ref<LdInputManager> input;
    bool isDragging = false;
    bool dropHappened = false;
    bool isSelected = false;

    int CellIndex() const { return cellIndex_; }
    static bool ShiftKey();
    static bool LeftShiftKey();

    void InitCell(LevelListPanel* panel);
    void OnGenerated(int newIndex);
    void Navigate(Direction direction);
    // Opens the level, or plays it; nothing while a transition runs or without a level.
    void CheckEnterLevel(bool directPlay);

    void Update() override;
    void OnSelect(engine::ui::BaseEventData& data) override;
    void OnDeselect(engine::ui::BaseEventData& data) override;
    void OnMove(engine::ui::AxisEventData& data) override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
    void OnDrop(engine::ui::PointerEventData& data) override;

private:
    int cellIndex_ = -1;
    engine::Ref<engine::Transform> orgParent_;
    int sibilingIndex_ = 0;
    engine::Vector2 anchored_;
    engine::Vector3 scale_{1, 1, 1};
    TweenID scaleTween_;
    // The grid a vertical finger drag scrolls instead of picking the level up.
    engine::Ref<engine::ui::ScrollRect> scrolling_;
    float pressTime_ = -1;
    bool menuByPress_ = false;
};
