/*
 * Declares the note unit, whose text is edited as a property under NOTE_INPUT and whose showing in
 * play is a toggle under NOTE_VISIBLE.
 */
#pragma once
// The designer's note: a text block over its cells, shown while playing only when asked for.

#include "Vesk.LD.Runtime/model/Unit.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

class NoteUnit : public Unit {
public:
    static constexpr const char* NOTE_INPUT = "note";
    static constexpr const char* NOTE_VISIBLE = "visible in scene";
    // The label's share of the covered cells on both axes: 5 cells wide gives a label 4 wide.
    static constexpr float LABEL_SCALE = 0.8f;
    static constexpr const char* kTemplatePath = "Units/Note";

    // Set by the template builder; each of the three may be empty and is tested before use.
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::ui::Text> mainLabelA;
    engine::Ref<engine::ui::RectTransform> mainLabelRectTFA;

    void UpdateVisual() override;
    void SetVisualSize(engine::Vector2Int cells);
    void SetNote(const std::string& text);
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();
};
