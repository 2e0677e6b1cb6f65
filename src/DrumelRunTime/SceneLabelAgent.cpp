/*
 * Ties an agent's life to the manager's list: Start registers it, and the manager answers through
 * SetLabel; OnDestroy takes it out again.
 */
#include "DrumelRunTime/SceneLabelAgent.h"

#include "DrumelRunTime/SceneLabelManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void SceneLabelAgent::Register() {
    if (SceneLabelManager* manager = SceneLabelManager::instance.Get())
        manager->Register(this);
}

void SceneLabelAgent::UnRegister() {
    if (SceneLabelManager* manager = SceneLabelManager::instance.Get())
        manager->UnRegister(this);
}

void SceneLabelAgent::SetLabel(engine::ui::Text* newLabel) {
    label = newLabel;
    if (!newLabel)
        return;
    newLabel->gameObject()->SetActive(true);
    // The text is copied only here, so a later change to the agent's text needs another SetLabel
    // to show.
    newLabel->text = text;
}

void SceneLabelAgent::Start() {
    Register();
}

void SceneLabelAgent::OnDestroy() {
    UnRegister();
}
