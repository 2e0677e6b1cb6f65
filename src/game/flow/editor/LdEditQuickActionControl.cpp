#include "game/flow/editor/LdEditQuickActionControl.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/PerformanceOverlay.h"
#include "game/flow/level/ZuriLdDecorator.h"
#include "game/gadgets/gates/HiddenSectorUnit.h"
#include "game/ui/keybinding/VeInputMapper.h"

namespace {

// This machine has no online localisation table: the local table answers every sync with this.
constexpr const char* kNoOnlineTable = "there is no online localisation table on this machine";

} // namespace

const engine::ListenerTable& LdEditQuickActionControl::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdEditQuickActionControl::OnFireLdQuickAction>("OnFireLdQuickAction",
                                                                   {LDEvent::FireLdQuickAction}),
    };
    return table;
}

void LdEditQuickActionControl::Awake() {
    if (!tool)
        tool = GetComponentInParent<LdToolControl>(true);
    if (const LdToolControl* control = tool.Get())
        decorator = dynamic_cast<ZuriLdDecorator*>(control->decorator.Get());
}

LdLevelAnalyzer* LdEditQuickActionControl::Analyzer() const {
    const LdToolControl* control = tool.Get();
    return control ? control->levelAnalyzer.Get() : nullptr;
}

void LdEditQuickActionControl::OnFireLdQuickAction(std::string key) {
    if (key == PLANT_GRASS_PREVIEW) {
        if (ZuriLdDecorator* grass = decorator.Get())
            grass->PlantGrass(true);
    } else if (key == PERFORMANCE_OVERLAY) {
        engine::ui::PerformanceOverlay::Toggle();
    } else if (key == RATIO_CHECK) {
        if (LdLevelAnalyzer* analyzer = Analyzer())
            analyzer->RatioCheck();
    } else if (key == CONSOLE) {
        engine::LogConsole::ToggleWindow();
    } else if (key == UNIT_ANALYZER) {
        if (LdLevelAnalyzer* analyzer = Analyzer())
            analyzer->ToggleAnalyzer();
    } else if (key == CONTROL_MAPPER) {
        if (VeInputMapper* mapper = VeInputMapper::FindInLoadedScenes())
            mapper->OpenMapper();
    } else if (key == EXTRA_CAM_BOUNDS) {
        LdDataManager::IsExtraCamBoundsOn = !LdDataManager::IsExtraCamBoundsOn;
        GameUtil::Dispatch(this, LDEvent::UpdateSafeRectVisible);
    } else if (key == SYNC_LOCALIZATION) {
        TextNotification::Show("Syncing localization...");
        SyncLocalization();
    } else if (key == TOGGLE_HIDDEN_AREA) {
        HiddenSectorUnit::EditorEnable = !HiddenSectorUnit::EditorEnable;
        for (HiddenSectorUnit* sector : engine::GameObject::FindObjectsOfType<HiddenSectorUnit>())
            sector->ResetState();
    }
}

void LdEditQuickActionControl::SyncLocalization() {
    OnSourceUpdateFromGoogle(false, kNoOnlineTable);
}

void LdEditQuickActionControl::OnSourceUpdateFromGoogle(bool /*receivedNewData*/,
                                                        const std::string& errorMessage) {
    if (!errorMessage.empty()) {
        engine::Log::Warning("Localization sync failed: {}", errorMessage);
        TextNotification::Show("Localization sync failed");
        return;
    }
    TextNotification::Show("Localization sync done!");
}
