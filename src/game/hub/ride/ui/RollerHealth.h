#pragma once
// The rider's health and its icons: each damage takes one point, never below 0, and the last point
// lost is the fall (`MiniGameGameOver`); the respawn fills it again. Icon i shows exactly while
// i < `currentHealth`; the icons keep their scene state until the first change. Each change is
// traced as "ride health N".

#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"

#include <vector>

class RollerHealth : public engine::EventListener {
public:
    int maxHealth = 3;
    std::vector<engine::Ref<engine::GameObject>> healthGOs;
    int currentHealth = 3;

    void Start() override;
    // One point less, without the fall.
    void TakeDamage();
    void UpdateHealthUI();

    void OnRollerZuriDamage();
    void OnRollerPlayerRespawn();

protected:
    const engine::ListenerTable& Listeners() const override;
};
