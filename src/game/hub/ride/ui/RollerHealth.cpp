/*
 * Counts the rider's health in whole points and redraws the icons after a hit or a respawn. A
 * damage event goes through the shared decrement and then tests for zero, while a respawn event
 * sets the count straight back to the maximum.
 */
#include "game/hub/ride/ui/RollerHealth.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/PlayTrace.h"

#include <algorithm>

#include <fmt/format.h>

const engine::ListenerTable& RollerHealth::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerHealth::OnRollerZuriDamage>("OnRollerZuriDamage", {GameEvent::RollerZuriDamage}),
        engine::On<&RollerHealth::OnRollerPlayerRespawn>("OnRollerPlayerRespawn",
                                                         {GameEvent::RollerPlayerRespawn}),
    };
    return table;
}

void RollerHealth::Start() {
    currentHealth = maxHealth;
}

void RollerHealth::TakeDamage() {
    // The clamp keeps a hit at zero from going negative: 3 becomes 2, 1 becomes 0 and 0 stays 0.
    currentHealth = std::max(0, currentHealth - 1);
    engine::PlayTrace::Write("ride", fmt::format("health {}", currentHealth));
    UpdateHealthUI();
}

void RollerHealth::UpdateHealthUI() {
    // An icon that no longer resolves is skipped but keeps its index: with health 2, icons 0 and 1
    // are on and icon 2 is off.
    for (size_t i = 0; i < healthGOs.size(); ++i)
        if (engine::GameObject* icon = healthGOs[i].Get())
            icon->SetActive(static_cast<int>(i) < currentHealth);
}

void RollerHealth::OnRollerZuriDamage() {
    TakeDamage();
    if (currentHealth == 0)
        GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
}

void RollerHealth::OnRollerPlayerRespawn() {
    currentHealth = maxHealth;
    engine::PlayTrace::Write("ride", fmt::format("health {}", currentHealth));
    UpdateHealthUI();
}
