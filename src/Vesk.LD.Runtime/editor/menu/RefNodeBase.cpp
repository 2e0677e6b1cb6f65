/*
 * Turns pointer gestures into line drawing and events, and leaves the link itself to the derived
 * nodes. A drag redraws the line at each step, with SendDrag after the first and SendDrop after
 * the last. The drag and the derived UpdateLineDraw write the same drawStart and drawEnd, so the
 * later of them decides the line.
 */
#include "Vesk.LD.Runtime/editor/menu/RefNodeBase.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void RefNodeBase::Awake() {
    // Both marks start hidden; the derived Init turns the centre on for a node with a link.
    SetFillCenterEnable(false);
    SetDeleteSpEnable(false);
}

void RefNodeBase::SetFillCenterEnable(bool on) {
    if (engine::GameObject* fill = fillCenter.Get())
        fill->SetActive(on);
}

void RefNodeBase::SetDeleteSpEnable(bool on) {
    if (engine::GameObject* cross = crossSp.Get())
        cross->SetActive(on);
}

engine::Vector3 RefNodeBase::NodeWorldPos() const {
    // The node's centre on the screen: its rectangle's corners are in screen pixels.
    engine::Vector2 screen{transform()->position().x, transform()->position().y};
    if (const auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
        engine::Vector2 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and
        // (140, 60) give (120, 50).
        screen = (corners[0] + corners[2]) * 0.5f;
    }
    return WorldGrid::ScreenPointToWorldPos({screen.x, screen.y, 0});
}

void RefNodeBase::DrawLine() const {
    ShapeLine::Draw(lineKey(), drawStart, drawEnd, lineZOffset);
}

void RefNodeBase::DragLine() {
    drawStart = NodeWorldPos();
    drawEnd = WorldGrid::CursorWorldPos;
    DrawLine();
}

void RefNodeBase::OnBeginDrag(engine::ui::PointerEventData& /*data*/) {
    DragLine();
    SendDrag();
}

void RefNodeBase::OnDrag(engine::ui::PointerEventData& /*data*/) {
    DragLine();
}

void RefNodeBase::OnEndDrag(engine::ui::PointerEventData& /*data*/) {
    // One more step before the event, so drawEnd lies at the cursor when the drop is handled.
    DragLine();
    SendDrop();
}

void RefNodeBase::OnPointerEnter(engine::ui::PointerEventData& /*data*/) {
    SetDeleteSpEnable(hasTarget());
}

void RefNodeBase::OnPointerExit(engine::ui::PointerEventData& /*data*/) {
    SetDeleteSpEnable(false);
}

void RefNodeBase::OnPointerClick(engine::ui::PointerEventData& data) {
    // A drag that came back to the node is a drop, not a click.
    if (data.dragging || !hasTarget())
        return;
    DeleteTarget();
    // Sent after the link is gone, so the menu is rebuilt without it; the rebuild destroys the
    // entries, this node among them, so nothing follows.
    GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}
