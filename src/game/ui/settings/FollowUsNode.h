#pragma once
// The follow-us links of the settings screen: each button opens one address through the engine; the
// survey address follows the language (another language keeps the last one chosen).
#include "game/ui/settings/FollowUsSettings.h"

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

class FollowUsNode : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Text> steamLabel;
    engine::Ref<engine::ui::Text> surveyLabel;
    engine::Ref<engine::ui::Text> bugReportLabel;
    FollowUsSettings settings;
    std::string surveyLink;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnQQButton();
    void OnXButton();
    void OnDiscordButton();
    void OnSteamButton();
    void OnSurveyButton();
    void OnBugReportButton();
    void UpdateLabels();

private:
    int languageCallback_ = 0;
};
