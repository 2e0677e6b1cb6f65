/*
 * Passes the map designer's buttons, menu events and number keys on to the parts that act on them.
 * Some buttons dispatch an event that the controller answers, some call the controller directly,
 * and the switches flip a flag in the renderer, the board or the controller. The bar keeps no copy
 * of those flags: after each flip UpdateLabels reads them again and rewrites all four labels.
 */
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"
#include "Vesk.LD.Runtime/library/map/MdBoard.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

// A label that was never wired is passed over.
void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* target = label.Get())
        target->text = text;
}

} // namespace

void MdToolBarUi::Start() {
    UpdateLabels();
}

void MdToolBarUi::EnterEdit() {
    gameObject()->SetActive(true);
    // The flags live outside the bar and may have changed while it was hidden.
    UpdateLabels();
}

void MdToolBarUi::ExitEdit() {
    gameObject()->SetActive(false);
}

void MdToolBarUi::TryExitEdit() {
    GameUtil::Dispatch(this, MDEvent::TryExitEditMap);
}

void MdToolBarUi::ReorderLevel() {
    GameUtil::Dispatch(this, MDEvent::AskReorderLevel);
}

void MdToolBarUi::SnapshotAllLevels() {
    GameUtil::Dispatch(this, MDEvent::SnapshotAllLevels);
}

void MdToolBarUi::EditMapKey() {
    if (MdToolControl* control = tool.Get())
        control->EditMapKey();
}

void MdToolBarUi::ClearDirtyLevelList() {
    if (MdToolControl* control = tool.Get())
        control->ClearDirtyLevelList();
}

void MdToolBarUi::Save() {
    GameUtil::Dispatch(this, MDEvent::SaveMap);
}

void MdToolBarUi::SwitchNodeShow() {
    MdToolControl* control = tool.Get();
    MapRenderer* renderer = control ? control->mapRenderer.Get() : nullptr;
    if (!renderer)
        return;
    // Flipped before the event goes out, because the controller answers the event by sizing the
    // colliders from this flag.
    renderer->drawThumbnail = !renderer->drawThumbnail;
    UpdateLabels();
    GameUtil::Dispatch(this, MDEvent::SwitchNodeShow);
}

void MdToolBarUi::SwitchCameraBoundShow() {
    // A static flag of the board, so this switch works without a controller.
    MdBoard::ShowFocus = !MdBoard::ShowFocus;
    UpdateLabels();
}

void MdToolBarUi::SwitchNotesShow() {
    MdToolControl* control = tool.Get();
    if (MapRenderer* renderer = control ? control->mapRenderer.Get() : nullptr)
        renderer->drawNote = !renderer->drawNote;
    UpdateLabels();
}

void MdToolBarUi::SwitchContiniusPlay() {
    if (MdToolControl* control = tool.Get())
        control->AutoPlayNextLevel = !control->AutoPlayNextLevel;
    UpdateLabels();
}

void MdToolBarUi::UpdateLabels() {
    const MdToolControl* control = tool.Get();
    const MapRenderer* renderer = control ? control->mapRenderer.Get() : nullptr;
    // Without a renderer both displays count as on, the same default as
    // MdToolControl::DrawThumbnail.
    const bool thumbnails = !renderer || renderer->drawThumbnail;
    const bool notes = !renderer || renderer->drawNote;
    SetLabel(switchNodeShowButtonLabel,
             fmt::format(SWITCH_NODE_SHOW_STR, thumbnails ? DRAW_THUMBNAIL : DRAW_NODE));
    SetLabel(cameraBoundShowButtonLabel,
             fmt::format(SHOW_CAMERA_STR, MdBoard::ShowFocus ? STATE_SHOW : STATE_HIDE));
    SetLabel(notesShowButtonLabel, fmt::format(SHOW_NOTES, notes ? STATE_SHOW : STATE_HIDE));
    // This label is a whole text of its own and not a state put into a format.
    SetLabel(continiousPlayButtonLabel,
             control && control->AutoPlayNextLevel ? CONTINIOUS_PLAY : SINGLE_PLAY);
}

// Opens the menu at the mouse, fills it for the clicked unit and then scales it up;
// OnShowBoardMenu takes the same steps for the empty board.
void MdToolBarUi::OnShowMPUnitMenu(MdUnit* clickUnit, bool inGroupMode) {
    if (UnitEditMenu* menu = editMenu.Get()) {
        menu->ShowAtMousePos();
        menu->ShowMdUnitMenu(clickUnit, inGroupMode);
        menu->ScaleUpEditMenu(true);
    }
}

void MdToolBarUi::OnShowBoardMenu() {
    if (UnitEditMenu* menu = editMenu.Get()) {
        menu->ShowAtMousePos();
        menu->ShowMdBoardMenu();
        menu->ScaleUpEditMenu(true);
    }
}

void MdToolBarUi::HideMenu() {
    UnitEditMenu* menu = editMenu.Get();
    // A menu that is already closed is not closed again.
    if (menu && menu->gameObject()->activeSelf())
        menu->CloseMdMenu();
}

// The codes are those of the characters 1 to 3, in the order of the display switches; other keys
// are ignored.
void MdToolBarUi::OnKeyShortcut(int32_t keyCode) {
    switch (keyCode) {
    case '1':
        SwitchNodeShow();
        break;
    case '2':
        SwitchCameraBoundShow();
        break;
    case '3':
        SwitchNotesShow();
        break;
    default:
        break;
    }
}

const engine::ListenerTable& MdToolBarUi::Listeners() const {
    using M = MdToolBarUi;
    // Built on the first call and shared by every bar, so it holds methods and events but no
    // instance.
    static const engine::ListenerTable table{
        engine::On<&M::OnShowMPUnitMenu>("OnShowMPUnitMenu", {MDEvent::ShowMPUnitMenu}),
        engine::On<&M::OnShowBoardMenu>("OnShowBoardMenu", {MDEvent::ShowBoardMenu}),
        engine::On<&M::HideMenu>("HideMenu", {MDEvent::HideMenu}),
        engine::On<&M::OnKeyShortcut>("OnKeyShortcut", {MDEvent::KeyShortcut}),
    };
    return table;
}
