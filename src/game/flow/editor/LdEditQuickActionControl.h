#pragma once
// Answers the editor's quick-action menu with the game's developer actions, by exact key: the grass
// preview, the performance overlay, the level analyser's ratio check and unit panel, the log
// console's window, the control-mapper screen, the rooms' extra safe rectangles, the localisation
// sync and the hidden sectors' edit cover. Keys it does not know are ignored without a message.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class LdLevelAnalyzer;
class LdToolControl;
class ZuriLdDecorator;

class LdEditQuickActionControl : public engine::EventListener {
public:
    static constexpr const char* PLANT_GRASS_PREVIEW = "plant grass preview";
    static constexpr const char* PERFORMANCE_OVERLAY = "performance overlay";
    static constexpr const char* RATIO_CHECK = "ratio check";
    static constexpr const char* CONSOLE = "console";
    static constexpr const char* UNIT_ANALYZER = "unit analyzer";
    static constexpr const char* CONTROL_MAPPER = "control mapper";
    static constexpr const char* EXTRA_CAM_BOUNDS = "extra cam bounds";
    static constexpr const char* SYNC_LOCALIZATION = "sync localization";
    static constexpr const char* TOGGLE_HIDDEN_AREA = "toggle hidden area";

    engine::Ref<LdToolControl> tool;
    engine::Ref<ZuriLdDecorator> decorator;

    // Takes the tool control among its parents and the tool's decorator when it is the game's.
    void Awake() override;
    void OnFireLdQuickAction(std::string key);
    // The localisation table's answer: a failure shows as one, never as the done notice.
    static void OnSourceUpdateFromGoogle(bool receivedNewData, const std::string& errorMessage);
    // Asks the localisation table for its online update; the quick action and the console share it.
    static void SyncLocalization();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    LdLevelAnalyzer* Analyzer() const;
};
