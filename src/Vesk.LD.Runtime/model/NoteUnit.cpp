/*
 * Keeps a note's text in step between its label and the unit's string data, and fits its visual
 * and label to the cells it covers. Edits arrive through SetProperty and SetNote, loading through
 * LoadStringsData. Entering play hides or shows the whole object by the toggle state, and
 * ResetState shows it again.
 */
#include "Vesk.LD.Runtime/model/NoteUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void NoteUnit::UpdateVisual() {
    SetVisualSize(gridRect().size());
    Unit::UpdateVisual();
}

void NoteUnit::SetVisualSize(engine::Vector2Int cells) {
    // The Unit:: qualifier is needed because the overload declared in this class hides the base
    // one.
    if (engine::Transform* visual = visualTF.Get())
        Unit::SetVisualSize(visual, cells);
    if (engine::ui::RectTransform* label = mainLabelRectTFA.Get()) {
        // The label is smaller than its cells: 3 by 2 cells give 2.4 by 1.6.
        GameUtil::SetWidth(label, static_cast<float>(cells.x) * LABEL_SCALE);
        GameUtil::SetHeight(label, static_cast<float>(cells.y) * LABEL_SCALE);
    }
}

// The text is stored even when there is no label to show it.
void NoteUnit::SetNote(const std::string& text) {
    if (engine::ui::Text* label = mainLabelA.Get())
        label->text = text;
    SetStringData(NOTE_INPUT, text);
}

void NoteUnit::LoadStringsData() {
    // The base load comes first, so that the label is filled from the string data after loading.
    Unit::LoadStringsData();
    if (engine::ui::Text* label = mainLabelA.Get())
        label->text = GetStringData(NOTE_INPUT);
}

// Answers from the label, not from the string data, and gives an empty text without a label;
// nullopt means the key is not handled here.
std::optional<std::string> NoteUnit::GetProperty(const std::string& key) {
    if (key != NOTE_INPUT)
        return std::nullopt;
    engine::ui::Text* label = mainLabelA.Get();
    return label ? label->text : std::string();
}

void NoteUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == NOTE_INPUT)
        SetNote(value);
}

void NoteUnit::EnterPlayState() {
    // State 1 matches the position of "On" in the option list set by RegisterTemplate.
    gameObject()->SetActive(GetToggleState(std::string(NOTE_VISIBLE)) == 1);
}

void NoteUnit::ResetState() {
    gameObject()->SetActive(true);
}

void NoteUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Note", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<NoteUnit>();
        unit->type = UnitType::Note;
        unit->size = {3, 2};
        unit->reSizeable = true;
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        unit->visualTF = visual->transform();
        engine::GameObject* label = engine::GameObject::Create("Label", object.transform());
        unit->mainLabelRectTFA = label->AddComponent<engine::ui::RectTransform>();
        unit->mainLabelA = label->AddComponent<engine::ui::Text>();
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{NOTE_VISIBLE, "Visible In Scene", {"Off", "On"}}};
        unit->menuData->inputButtonData = {{NOTE_INPUT, "Note"}};
    });
}
