#pragma once
// The map designer's tool bar: buttons for the map-wide actions, the three display switches and the
// continuous-play switch, each switch's state in its label, and the bridge from the input loop's
// menu and shortcut events to the context menu. Shown while the map designer is open.

#include "engine/events/EventListener.h"

#include <string>

namespace engine::ui {
class Text;
}
class MdToolControl;
class UnitEditMenu;
class MdUnit;

class MdToolBarUi : public engine::EventListener {
public:
    static constexpr const char* SWITCH_NODE_SHOW_STR = "显示: {0}";
    static constexpr const char* SHOW_CAMERA_STR = "镜头: {0}";
    static constexpr const char* SHOW_NOTES = "笔记: {0}";
    static constexpr const char* CONTINIOUS_PLAY = "连续游玩";
    static constexpr const char* SINGLE_PLAY = "单独游玩";
    static constexpr const char* DRAW_THUMBNAIL = "截图";
    static constexpr const char* DRAW_NODE = "节点";
    static constexpr const char* STATE_SHOW = "显示";
    static constexpr const char* STATE_HIDE = "隐藏";

    engine::Ref<MdToolControl> tool;
    engine::Ref<UnitEditMenu> editMenu;
    engine::Ref<engine::ui::Text> switchNodeShowButtonLabel;
    engine::Ref<engine::ui::Text> cameraBoundShowButtonLabel;
    engine::Ref<engine::ui::Text> notesShowButtonLabel;
    engine::Ref<engine::ui::Text> continiousPlayButtonLabel;

    void Start() override;
    void EnterEdit();
    void ExitEdit();

    void TryExitEdit();
    void ReorderLevel();
    void SnapshotAllLevels();
    void EditMapKey();
    void ClearDirtyLevelList();
    void Save();
    void SwitchNodeShow();
    void SwitchCameraBoundShow();
    void SwitchNotesShow();
    void SwitchContiniusPlay();
    void UpdateLabels();

    void OnShowMPUnitMenu(MdUnit* clickUnit, bool inGroupMode);
    void OnShowBoardMenu();
    void HideMenu();
    void OnKeyShortcut(int32_t keyCode);

protected:
    const engine::ListenerTable& Listeners() const override;
};
