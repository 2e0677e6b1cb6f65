/*
 * Checks each frame of a running round for a fresh landing of the cat and writes the tally or the
 * verdict on a label. A landing is skipped if it is the first, ends the round if the cat overlaps
 * the platform, and otherwise adds to the count. Starting play does not clear the count, so
 * ResetData has to run between rounds.
 */
#include "game/gadgets/sensors/PlayerLandingCounter.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/BodyController.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"

#include <array>
#include <fmt/format.h>

void PlayerLandingCounter::Awake() {
    FindController();
}

void PlayerLandingCounter::FindController() {
    auto* registry = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    PlayerZuri* cat = registry ? registry->playerZuri() : nullptr;
    if (cat)
        playerController = cat->controller();
}

void PlayerLandingCounter::Update() {
    if (!isCounting)
        return;
    if (!playerController)
        FindController();
    engine::platformer::BodyController* controller = playerController.Get();
    if (!controller || !controller->State.JustGotGrounded)
        return;
    if (skipFirst) {
        skipFirst = false;
        return;
    }
    if (LandedOnPlatform()) {
        isCounting = false;
        // The final landing is not counted and equality passes: with a goal of 10, ten landings
        // elsewhere give the tick and eleven give the X.
        ShowText(landingGoal < landingCount ? "X" : "✓");
        return;
    }
    ++landingCount;
    UpdateLabel();
}

bool PlayerLandingCounter::LandedOnPlatform() const {
    const engine::phys2d::BoxCollider2D* platform = mainCollider.Get();
    if (!platform)
        return false;
    const engine::Bounds area = platform->bounds();
    std::array<engine::phys2d::Collider2D*, 8> found{};
    const int count = engine::phys2d::Physics2D::OverlapBox(
        {area.center.x, area.center.y}, {area.size().x, area.size().y}, 0,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), found);
    // Being on the player layer is not enough; a hit decides the matter only if its object carries
    // PlayerZuri. The array limits the search to eight hits.
    for (int i = 0; i < count; ++i)
        if (found[static_cast<size_t>(i)]->gameObject()->GetComponent<PlayerZuri>())
            return true;
    return false;
}

void PlayerLandingCounter::ResetData() {
    skipFirst = true;
    landingCount = 0;
    UpdateLabel();
}

void PlayerLandingCounter::EnterPlayMode() {
    isCounting = true;
    skipFirst = true;
}

void PlayerLandingCounter::SetNewGoal(int goal) {
    landingGoal = goal;
    UpdateLabel();
}

void PlayerLandingCounter::UpdateLabel() {
    ShowText(fmt::format("{}/{}", landingCount, landingGoal));
}

void PlayerLandingCounter::ShowText(const std::string& text) {
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = text;
}
