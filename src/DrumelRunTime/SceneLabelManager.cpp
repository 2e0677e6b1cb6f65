/*
 * Keeps one label per registration and moves it to its agent's screen position. Register builds
 * the label and hands it to the agent, which holds the reference that FixedUpdate and UnRegister
 * later use.
 */
#include "DrumelRunTime/SceneLabelManager.h"

#include "DrumelRunTime/SceneLabelAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <algorithm>

engine::Ref<SceneLabelManager> SceneLabelManager::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] { SceneLabelManager::instance = nullptr; });
} // namespace

void SceneLabelManager::Awake() {
    // An earlier manager is destroyed before the new one takes over instance, so agents
    // registering from now on reach the new one.
    SceneLabelManager* older = instance.Get();
    if (older && older != this)
        engine::Destroy(older);
    instance = this;
}

void SceneLabelManager::Start() {
    mainCam = engine::Camera::main();
}

void SceneLabelManager::Register(SceneLabelAgent* agent) {
    list.emplace_back(agent);
    // Stays null without a template or without a text component on the copy; the agent is listed
    // all the same.
    engine::ui::Text* label = nullptr;
    if (labelTemplate)
        if (engine::GameObject* made = engine::Instantiate(*labelTemplate, transform()))
            label = made->GetComponent<engine::ui::Text>();
    agent->SetLabel(label);
}

void SceneLabelManager::UnRegister(SceneLabelAgent* agent) {
    // The whole label object goes, not just its text component.
    if (engine::ui::Text* label = agent->label.Get())
        engine::Destroy(label->gameObject());
    agent->label = nullptr;
    std::erase_if(list, [agent](const engine::Ref<SceneLabelAgent>& held) {
        SceneLabelAgent* live = held.Get();
        // Entries whose agent is already gone are swept out along the way.
        return !live || live == agent;
    });
}

void SceneLabelManager::FixedUpdate() {
    engine::Camera* camera = mainCam.Get();
    if (!camera)
        return;
    for (const engine::Ref<SceneLabelAgent>& held : list) {
        SceneLabelAgent* agent = held.Get();
        if (!agent)
            continue;
        if (engine::ui::Text* label = agent->label.Get())
            label->transform()->SetPosition(camera->WorldToScreenPoint(agent->transform()->position()));
    }
}
