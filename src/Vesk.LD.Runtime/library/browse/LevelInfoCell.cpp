/*
 * Turns selection, key and pointer events on one grid slot into calls on its panel and events on
 * the bus. InitCell must come first, since OnGenerated looks the level up through the panel by
 * index, and later calls name the cell by that index. A press is tracked by pressTime_ and
 * menuByPress_, a drag by isDragging or, when the grid scrolls instead, by scrolling_. OnBeginDrag
 * saves the cell's place, OnDrag moves it, and OnEndDrag runs the drop before putting it back.
 */
#include "Vesk.LD.Runtime/library/browse/LevelInfoCell.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/BrowsePointer.h"
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListEntry.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanelTagItem.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/services/LdInputManager.h"
#include "tween/TweenExt.h"

#include <SDL_scancode.h>

#include <cmath>
#include <vector>

namespace {

// Without an input mapping the key counts as not held.
bool KeyHeld(int scancode) {
    engine::input::InputMapping* mapping = engine::input::InputMapping::TryGet();
    return mapping && mapping->keyboard().GetButton(scancode);
}

} // namespace

bool LevelInfoCell::ShiftKey() {
    return KeyHeld(SDL_SCANCODE_LSHIFT) || KeyHeld(SDL_SCANCODE_RSHIFT);
}

bool LevelInfoCell::LeftShiftKey() {
    return KeyHeld(SDL_SCANCODE_LSHIFT);
}

void LevelInfoCell::InitCell(LevelListPanel* panel) {
    listPanel = panel;
    // The key source is reached through the creator's tool. If a link in that chain is missing,
    // input stays as it was, and while it is unset Update ignores the submit and play keys.
    if (panel && panel->creator)
        if (LdToolControl* tool = panel->creator->ldTool.Get())
            input = tool->input;
}

void LevelInfoCell::OnGenerated(int newIndex) {
    cellIndex_ = newIndex;
    LevelListPanel* panel = listPanel.Get();
    // An index outside the panel's list gives null, and the slot is then drawn empty: no title and
    // the plain disableColor.
    levelCellData = panel ? panel->GetCellData(newIndex) : nullptr;
    if (engine::ui::Text* label = titleLabel.Get()) {
        if (levelCellData)
            label->text = levelCellData->ShownTitle();
        else
            label->text.clear();
    }
    engine::ui::Image* image = rawImage.Get();
    if (!image)
        return;
    const std::shared_ptr<engine::Sprite>* sprite = levelCellData ? &levelCellData->Sprite() : nullptr;
    if (sprite && *sprite) {
        image->sprite = *sprite;
        // Resets the tint, because the same slot may have shown disableColor for an earlier index.
        image->color = engine::Color::white();
    } else {
        image->sprite = nullptr;
        image->color = disableColor;
    }
}

void LevelInfoCell::Navigate(Direction direction) {
    if (LevelListPanel* panel = listPanel.Get())
        panel->CellNavigate(cellIndex_, direction);
}

void LevelInfoCell::OnMove(engine::ui::AxisEventData& data) {
    switch (data.moveDir) {
    case engine::ui::MoveDirection::Left:
        Navigate(Direction::LEFT);
        break;
    case engine::ui::MoveDirection::Right:
        Navigate(Direction::RIGHT);
        break;
    case engine::ui::MoveDirection::Up:
        Navigate(Direction::UP);
        break;
    case engine::ui::MoveDirection::Down:
        Navigate(Direction::DOWN);
        break;
    case engine::ui::MoveDirection::None:
        break;
    }
    // Marked used for None too, and the base class's OnMove is not called: the panel alone decides
    // where the selection goes.
    data.used = true;
}

void LevelInfoCell::CheckEnterLevel(bool directPlay) {
    LevelListPanel* panel = listPanel.Get();
    if (GameLauncher::InLoadingState || !levelCellData || !panel)
        return;
    // Order matters for the way back: the index and scroll position are recorded before the event
    // that leaves the screen, so the next list build can return to this cell.
    panel->HideLevelCellMenu();
    panel->RecordEnterCell(cellIndex_);
    if (directPlay)
        panel->PlayLevelByIndex(cellIndex_);
    else
        engine::Dispatch(this, LDEvent::LoadLevel, levelCellData->levelName);
}

void LevelInfoCell::Update() {
    Selectable::Update();
    // A negative pressTime_ means no press is running. A press begun at 10.0 opens the menu in the
    // first frame at or after 10.6. menuByPress_ is set even when no menu can be shown, so one
    // press tries only once.
    if (pressTime_ >= 0 && !isDragging && !menuByPress_ &&
        engine::Time::unscaledTime() - pressTime_ >= kLongPressSeconds) {
        menuByPress_ = true;
        if (LevelListPanel* panel = listPanel.Get(); panel && !GameLauncher::InLoadingState)
            panel->ShowLevelCellMenu(cellIndex_);
    }
    if (!isSelected || GameLauncher::InLoadingState)
        return;
    const LdInputManager* keys = input.Get();
    if (!keys)
        return;
    // Play is tested first and wins if both keys go down in one frame. isSelected is cleared
    // before entering so that the next frame cannot enter the level again.
    if (keys->UIPlayButtonDown()) {
        isSelected = false;
        CheckEnterLevel(true);
    } else if (keys->UISubmmitButtonDown() && !engine::Input::GetMouseButtonUp(0) &&
               !engine::Input::GetMouseButtonDown(0)) {
        isSelected = false;
        CheckEnterLevel(false);
    }
}

void LevelInfoCell::OnSelect(engine::ui::BaseEventData& data) {
    Selectable::OnSelect(data);
    isSelected = true;
    if (LevelListPanel* panel = listPanel.Get())
        panel->OnCellSelected(cellIndex_);
}

void LevelInfoCell::OnDeselect(engine::ui::BaseEventData& data) {
    Selectable::OnDeselect(data);
    isSelected = false;
}

void LevelInfoCell::OnPointerDown(engine::ui::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    pressTime_ = engine::Time::unscaledTime();
    // Cleared on each new press: a long press released elsewhere may bring no click to clear it,
    // and would otherwise swallow the next one.
    menuByPress_ = false;
}

void LevelInfoCell::OnPointerUp(engine::ui::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    pressTime_ = -1;
}

void LevelInfoCell::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    // A press long enough to open the menu is not also a click.
    if (isDragging || std::exchange(menuByPress_, false))
        return;
    // Shift is read at the click, not when the press began.
    CheckEnterLevel(ShiftKey());
}

void LevelInfoCell::OnBeginDrag(engine::ui::PointerEventData& data) {
    if (GameLauncher::InLoadingState || !levelCellData)
        return;
    // A finger that moves up or down scrolls the grid; sideways it picks the level up.
    const engine::Vector2 travel = data.position - data.pressPosition;
    // A touch that travelled (5, -20) scrolls, one that travelled (20, 5) picks the level up, and
    // so does an exact diagonal, since the comparison is strict. A mouse picks up in any
    // direction, as does a finger when there is no scroll view.
    if (data.isTouch && std::abs(travel.y) > std::abs(travel.x))
        if (LevelListPanel* panel = listPanel.Get())
            if (engine::ui::ScrollRect* scroll = panel->scrollRect.Get()) {
                // Kept so that OnDrag and OnEndDrag forward to the same scroll view; isDragging
                // stays false for the whole gesture.
                scrolling_ = scroll;
                scroll->OnBeginDrag(data);
                return;
            }
    isDragging = true;
    dropHappened = false;
    // Ends the long-press count, so this press can no longer open the menu.
    pressTime_ = -1;
    engine::Transform* self = transform();
    // Parent, sibling index, position and scale are saved before the begin event hands the cell to
    // listeners, which may move it to another parent. The scale must also be read before the tween
    // starts to shrink it.
    orgParent_ = self->parent();
    sibilingIndex_ = self->GetSiblingIndex();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    anchored_ = rect->anchoredPosition;
    scale_ = self->localScale();
    TweenExt::setTweenId(TweenExt::TweenScale(rect, scale_ * 0.3f, 0.1f), scaleTween_);
    engine::Dispatch(this, LDEvent::DragLevelCellBegin, static_cast<engine::Object*>(this));
}

void LevelInfoCell::OnDrag(engine::ui::PointerEventData& data) {
    if (engine::ui::ScrollRect* scroll = scrolling_.Get()) {
        scroll->OnDrag(data);
        return;
    }
    if (!isDragging)
        return;
    // The shrunk cell sits centred under the pointer, wherever its parent now is.
    auto* rect = GetComponent<engine::ui::RectTransform>();
    auto* parent =
        transform()->parent() ? transform()->parent()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !parent)
        return;
    engine::Vector2 corners[4];
    parent->GetWorldCorners(corners);
    // anchoredPosition counts from the anchor point inside the parent, so that point is worked out
    // first. With a parent from x 100 to 500 and anchorMin.x 0.5 the reference is 300, and a
    // pointer at 340 gives 40.
    const engine::Vector2 reference{corners[0].x + (corners[2].x - corners[0].x) * rect->anchorMin.x,
                                    corners[0].y + (corners[2].y - corners[0].y) * rect->anchorMin.y};
    rect->anchoredPosition = {data.position.x - reference.x, data.position.y - reference.y};
}

void LevelInfoCell::OnDrop(engine::ui::PointerEventData& data) {
    if (!isDragging || !levelCellData)
        return;
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::UiSystem::RaycastAll(data.position, hits);
    for (const engine::ui::RaycastResult& hit : hits) {
        engine::GameObject* object = hit.gameObject.Get();
        // The dragged cell lies under the pointer itself, so it and its children are passed over
        // to reach what is beneath.
        if (!object || object == gameObject() || object->transform()->IsChildOf(transform()))
            continue;
        if (object->tag != DROP_TARGET_TAG)
            continue;
        // The first tagged hit that belongs to a chip or a folder row takes the drop and ends the
        // search; a tagged object that belongs to neither is skipped.
        if (LevelListPanelTagItem* chip = BrowsePointer::InParents<LevelListPanelTagItem>(object)) {
            dropHappened = true;
            engine::Dispatch(this, LDEvent::DropLevelCellToTag, levelCellData->levelName, chip->tagData);
            return;
        }
        if (LevelFolderListEntry* entry = BrowsePointer::InParents<LevelFolderListEntry>(object)) {
            dropHappened = true;
            engine::Dispatch(this, LDEvent::DropLevelCellToFolder, static_cast<engine::Object*>(this),
                             static_cast<engine::Object*>(entry));
            return;
        }
    }
}

void LevelInfoCell::OnEndDrag(engine::ui::PointerEventData& data) {
    if (engine::ui::ScrollRect* scroll = scrolling_.Get()) {
        scrolling_ = nullptr;
        scroll->OnEndDrag(data);
        return;
    }
    if (!isDragging)
        return;
    // The release lands on this cell, which lies under the pointer; the event system sees no drop.
    OnDrop(data);
    // Cleared only after OnDrop, which does nothing unless a drag is on.
    isDragging = false;
    // A drag shorter than the 0.1 second tween would otherwise leave it running, and it would
    // shrink the cell again after the scale is restored.
    scaleTween_.Cancel();
    engine::Transform* self = transform();
    // The parent comes back first, because the sibling index and the anchored position only have
    // meaning inside it.
    if (engine::Transform* parent = orgParent_.Get())
        self->SetParent(parent, false);
    self->SetSiblingIndex(sibilingIndex_);
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = anchored_;
    self->SetLocalScale(scale_);
    engine::Dispatch(this, LDEvent::DragLevelCellEnd, static_cast<engine::Object*>(this));
    // Sent after the end event, so listeners have undone their drag state before the reload is
    // announced. The exchange clears the flag for the next drag.
    if (std::exchange(dropHappened, false))
        engine::Dispatch(this, LDEvent::DiskDataLoaded, true);
}
