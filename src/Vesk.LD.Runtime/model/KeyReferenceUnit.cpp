/*
 * Lets the level editor edit a KeyReferenceHolder. The key and the delay exist both as string data
 * and as live fields on the holder: SetProperty() writes both sides, and LoadStringsData() carries
 * the stored values over to the live ones. The holder is looked up on each use, and without it the
 * string data is still kept up. A marker that is hidden during play stands for the unit and takes
 * its colour from a toggle.
 */
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"

void KeyReferenceUnit::EnterPlayState() {
    if (engine::GameObject* visual = visualGO.Get())
        visual->SetActive(false);
}

// Brings back the marker that EnterPlayState() hid, and cancels a delayed activation that is still
// waiting, so that it does not fire after the reset.
void KeyReferenceUnit::ResetState() {
    if (engine::GameObject* visual = visualGO.Get())
        visual->SetActive(true);
    if (KeyReferenceHolder* live = holder.Get())
        live->ResetState();
}

void KeyReferenceUnit::LoadStringsData() {
    Unit::LoadStringsData();
    referenceKey = GetStringData(REFERENCE_KEY);
    KeyReferenceHolder* live = holder.Get();
    if (live)
        live->referenceKey = referenceKey;
    // Text that does not parse as a number leaves the holder's delay as it was.
    if (auto delay = UnitNumberText::ParseFloat(GetStringData(DELAY)); delay && live)
        live->triggerDelay = *delay;
}

void KeyReferenceUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // States read from files may lie past the authored colours: the marker keeps its colour.
    if (key != COLOR || toggleIndex < 0 || static_cast<std::size_t>(toggleIndex) >= colors.size())
        return;
    if (engine::SpriteRenderer* marker = rect.Get())
        marker->color = colors[static_cast<std::size_t>(toggleIndex)];
}

std::optional<std::string> KeyReferenceUnit::GetProperty(const std::string& key) {
    if (key == REFERENCE_KEY)
        return referenceKey;
    // The delay comes from the holder, not from the string data; without a holder it reads as 0.
    if (key == DELAY)
        return UnitNumberText::Format(holder ? holder->triggerDelay : 0.0f);
    return std::nullopt;
}

void KeyReferenceUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == REFERENCE_KEY) {
        referenceKey = value;
        if (KeyReferenceHolder* live = holder.Get())
            live->referenceKey = value;
        SetStringData(REFERENCE_KEY, value);
    } else if (key == DELAY) {
        auto delay = UnitNumberText::ParseFloat(value);
        // Text that does not parse changes neither the holder nor the string data.
        if (!delay)
            return;
        if (KeyReferenceHolder* live = holder.Get())
            live->triggerDelay = *delay;
        // The number is formatted anew, so the stored text has the same form as the one
        // GetProperty() returns.
        SetStringData(DELAY, UnitNumberText::Format(*delay));
    }
}

void KeyReferenceUnit::MarkDirty() {
    Unit::MarkDirty();
    // The edited key and delay also live on the holder, so it is marked together with the unit.
    GameUtil::MarkDirty(holder.Get());
}

void KeyReferenceUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Key Reference", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<KeyReferenceUnit>();
        unit->type = UnitType::KeyReference;
        unit->holder = object.AddComponent<KeyReferenceHolder>();
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        unit->visualGO = visual;
        unit->rect = visual->AddComponent<engine::SpriteRenderer>();
        // One colour for each label of the toggle below, in the same order, because the toggle's
        // index picks straight from this list.
        unit->colors = {engine::Color::white(), {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}};
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{COLOR, "Color", {"White", "Yellow", "Blue"}}};
        unit->menuData->inputButtonData = {{REFERENCE_KEY, "Reference Key"}, {DELAY, "Delay"}};
    });
}
