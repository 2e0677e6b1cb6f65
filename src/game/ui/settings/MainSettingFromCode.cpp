/*
 * Adds the settings rows that depend on the platform or on developer mode. CreateSettings picks
 * the rows; AddRow clones the panel's row template for each and fills in title, values and key.
 * MainSettingPanel calls this once per panel, before the rows get their OnInit.
 */
#include "game/ui/settings/MainSettingFromCode.h"

#include "devtools/LevelCheat.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"

#include "game/services/VeskSave.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

void AddRow(MainSettingPanel& panel, const char* title, const std::array<const char*, 2>& values,
            const char* key) {
    engine::ui::RectTransform* content = panel.scrollContentRect.Get();
    if (!panel.settingEntryPrefab || !content)
        return;
    engine::GameObject* row = engine::Instantiate(*panel.settingEntryPrefab, content->transform());
    row->transform()->SetAsLastSibling();
    auto* entry = row->GetComponent<SettingEntryFromCode>();
    if (!entry) {
        engine::Log::Error("Setting row template \"{}\" has no SettingEntryFromCode",
                           panel.settingEntryPrefab->name);
        return;
    }
    entry->titleRawStr = title;
    // The order counts: for the portrait row entry 0 is off and entry 1 is on.
    entry->valueArray.assign(values.begin(), values.end());
    entry->key = key;
}

} // namespace

bool MainSettingFromCode::DeveloperMode() {
    return LevelCheat::InDevMode();
}

// A desktop in developer mode gets both rows, a phone outside it none; post-processing comes first
// when both are added.
void MainSettingFromCode::CreateSettings(MainSettingPanel& panel) {
    // The engine's platform decides: the toolkit's platform test answers true on every platform.
    if (!engine::Application::isPhone())
        AddRow(panel, TITLE_POSTPROCESSING, VALUE_POSTPROCESSING2, "PostProcessing2");
    if (DeveloperMode())
        AddRow(panel, TITLE_PORTRAIT, VALUE_OUTLINE, "PortraitScreen");
}
