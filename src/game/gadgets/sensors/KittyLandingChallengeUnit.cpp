/*
 * Builds the challenge platform and carries its goal between the stored record, the text property
 * and the live counter. Loading moves the goal from the record to the counter; an edit goes to the
 * counter first and is then copied back into the record. The counting itself is left to the
 * counter, which this unit tells when to reset and when play starts.
 */
#include "game/gadgets/sensors/KittyLandingChallengeUnit.h"

#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/sensors/PlayerLandingCounter.h"

#include <cmath>
#include <memory>
#include <vector>

// Fills all three components with the counter's present goal, such as (10, 10, 10) for a counter
// still at its starting goal. With no counter the entry is 0, which is below the lowest goal a
// load accepts.
void KittyLandingChallengeUnit::InitVector3Data(UnitData& record) {
    const auto g = static_cast<float>(playerLandingCounter ? playerLandingCounter->landingGoal : 0);
    record.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{g, g, g});
}

// Only a missing or empty list is filled. A stored goal that is out of range stays as it is here
// and is judged in LoadVector3Data.
void KittyLandingChallengeUnit::ValidateRawData() {
    if (!unitData.vector3s || unitData.vector3s->empty())
        InitVector3Data(unitData);
}

void KittyLandingChallengeUnit::LoadVector3Data() {
    PlayerLandingCounter* counter = playerLandingCounter.Get();
    if (!counter || !unitData.vector3s || unitData.vector3s->empty())
        return;
    const float stored = (*unitData.vector3s)[0].x;
    // Checked before the cast: a float outside int's range has no defined conversion.
    if (!std::isfinite(stored) || stored < 1 || stored >= static_cast<float>(kMaxGoal) + 1) {
        engine::Log::Warning("The landing challenge {} stores the goal {}, outside 1..{}; it keeps {}", uid(),
                             stored, kMaxGoal, counter->landingGoal);
        return;
    }
    // The cast drops the fraction, so 12.7 becomes 12. The upper bound above is kMaxGoal + 1 for
    // the same reason: 1000000.5 passes and becomes 1000000.
    counter->SetNewGoal(static_cast<int>(stored));
}

void KittyLandingChallengeUnit::WriteGoalEntry() {
    const auto g = static_cast<float>(playerLandingCounter ? playerLandingCounter->landingGoal : 0);
    // A list that is already there is changed in place through its shared pointer, so another
    // holder of the same list sees the new goal too.
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    (*unitData.vector3s)[0] = {g, g, g};
}

// The entry is written from the counter and not from n, so a request of 0 or -3 leaves the goal
// alone and stores the old one again.
void KittyLandingChallengeUnit::SetGoal(int n) {
    if (PlayerLandingCounter* counter = playerLandingCounter.Get(); counter && n > 0)
        counter->SetNewGoal(n);
    WriteGoalEntry();
}

std::optional<std::string> KittyLandingChallengeUnit::GetProperty(const std::string& key) {
    if (key != LANDING_GOAL || !playerLandingCounter)
        return std::nullopt;
    return std::to_string(playerLandingCounter->landingGoal);
}

void KittyLandingChallengeUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key != LANDING_GOAL)
        return;
    // Text that yields no number changes neither the counter nor the record.
    if (const std::optional<int> goal = UnitNumberText::ParseInt(value))
        SetGoal(*goal);
}

void KittyLandingChallengeUnit::ResetState() {
    if (PlayerLandingCounter* counter = playerLandingCounter.Get())
        counter->ResetData();
}

void KittyLandingChallengeUnit::EnterPlayState() {
    if (PlayerLandingCounter* counter = playerLandingCounter.Get())
        counter->EnterPlayMode();
}

void KittyLandingChallengeUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/KittyLandingChallenge", "KittyLandingChallenge", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<KittyLandingChallengeUnit>();
            unit->type = UnitType::KittyLandingChallenge;
            unit->size = {2, 1};
            engine::GameObject* platform = engine::GameObject::Create("Platform", object.transform());
            platform->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
            // Centred at -0.3 and 0.4 high, the platform spans y from -0.5 to -0.1, which keeps it
            // clear of the label area from 0 to 0.6.
            platform->transform()->SetLocalPosition({0, -0.3f, 0});
            auto* collider = platform->AddComponent<engine::phys2d::BoxCollider2D>();
            collider->SetSize({2, 0.4f});
            auto* look = platform->AddComponent<engine::SpriteRenderer>();
            look->size = {2, 0.4f};
            look->color = GadgetLook::kCatColor;

            engine::GameObject* text = engine::GameObject::Create("Label", object.transform());
            auto* rect = text->AddComponent<engine::ui::RectTransform>();
            rect->sizeDelta = {2, 0.6f};
            rect->anchoredPosition = {0, 0.3f};
            auto* label = text->AddComponent<engine::ui::Text>();
            label->fontSize = 0.4f;
            label->alignment = engine::TextAnchor::MiddleCenter;

            auto* counter = object.AddComponent<PlayerLandingCounter>();
            counter->mainCollider = collider;
            counter->mainLabel = label;
            unit->playerLandingCounter = counter;
            // The label must be assigned before this call; the new unit then reads 0/10 without
            // waiting for a reset or a landing.
            counter->UpdateLabel();
        });
}
