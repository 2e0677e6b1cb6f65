#pragma once
// Times the rate-me prompt: after the settings' minutes of game time it creates the prompt view from
// its template. The manager that woke last is the instance; it lives for the whole run.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/services/RateMeSettings.h"

#include <memory>

class RateMeManager : public engine::Behaviour {
public:
    // Set by the scene; the registered asset when left empty.
    std::shared_ptr<RateMeSettings> rateMeSettings;
    // The prompt view's template; the registered one when left empty.
    std::shared_ptr<engine::Template> viewTemplate;

    static RateMeManager* Instance();

    void ShowPopup();
    engine::Task<void> DelayShowPopup(int seconds);

    void Awake() override;
    void OnDestroy() override;

    static void ResetStatics();
};
