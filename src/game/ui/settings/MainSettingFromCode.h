#pragma once
// The settings rows the screen adds in code at its first opening: post-processing on desktop, the
// portrait row in developer mode.
#include <array>

class MainSettingPanel;

class MainSettingFromCode {
public:
    static constexpr const char* TITLE_POSTPROCESSING = "game settings/post processing";
    static constexpr const char* TITLE_PORTRAIT = "Portrait Screen";
    static constexpr std::array<const char*, 2> VALUE_POSTPROCESSING2{"game settings/post processing none",
                                                                      "game settings/post processing TV"};
    static constexpr std::array<const char*, 2> VALUE_OUTLINE{"setting toggle off", "setting toggle on"};

    static void CreateSettings(MainSettingPanel& panel);
    // The developer-mode test: the stored "normal state" is false.
    static bool DeveloperMode();
};
