/*
 * Opens web pages from a row of buttons. Most addresses come straight from the settings, but the
 * survey address depends on the language, so it is chosen at start and again on each language
 * change while the node is enabled.
 */
#include "game/ui/settings/FollowUsNode.h"

#include "engine/core/Application.h"
#include "engine/text/Localization.h"

void FollowUsNode::Awake() {
    settings = FollowUsSettings{};
}

void FollowUsNode::Start() {
    UpdateLabels();
}

void FollowUsNode::OnEnable() {
    // The callback holds a reference that it checks on each call, not a bare `this`, so a call
    // after the node is gone does nothing.
    engine::Ref<FollowUsNode> self(this);
    languageCallback_ = engine::Localization::AddChangedCallback([self] {
        if (FollowUsNode* node = self.Get())
            node->UpdateLabels();
    });
}

void FollowUsNode::OnDisable() {
    // Zero stands for no registration, which makes a repeated disable harmless.
    if (languageCallback_ != 0)
        engine::Localization::RemoveChangedCallback(languageCallback_);
    languageCallback_ = 0;
}

// A language outside these three leaves `surveyLink` as it was: after Japanese, the Japanese
// survey stays.
void FollowUsNode::UpdateLabels() {
    const std::string& language = engine::Localization::CurrentLanguage();
    if (language == "English")
        surveyLink = settings.Survey_link_EN;
    else if (language == "Japanese")
        surveyLink = settings.Survey_link_JP;
    else if (language == "Chinese (Simplified)")
        surveyLink = settings.Survey_link_ZHCN;
}

void FollowUsNode::OnQQButton() {
    engine::Application::OpenURL(settings.QQ_link);
}

void FollowUsNode::OnXButton() {
    engine::Application::OpenURL(settings.X_link);
}

void FollowUsNode::OnDiscordButton() {
    engine::Application::OpenURL(settings.Discord_link);
}

void FollowUsNode::OnSteamButton() {
    engine::Application::OpenURL(settings.Steam_link);
}

void FollowUsNode::OnSurveyButton() {
    engine::Application::OpenURL(surveyLink);
}

void FollowUsNode::OnBugReportButton() {
    engine::Application::OpenURL(settings.Bug_report_link);
}
