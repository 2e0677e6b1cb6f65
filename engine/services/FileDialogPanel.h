#pragma once
// The program's file dialog: a panel of the UI layer with the request's title, one path field and
// the button. Typing edits the path (the keys of a US keyboard), Return or the button answers with
// the path, Escape cancels. The panel leaves with its answer.

#include "engine/core/Component.h"
#include "engine/services/FileDialog.h"
#include "engine/ui/EventHandlers.h"

#include <array>
#include <optional>
#include <string>

namespace engine::ui {
class Text;
}

namespace engine::services {

class FileDialogPanel final : public IFileDialog {
public:
    Task<FileDialogResult> Show(FileDialogRequest request) override;
};

// The panel's behaviour: the key edits, the answer once given.
class FileDialogPanelView final : public Behaviour {
public:
    ui::Text* pathLabel = nullptr;
    std::string path;
    std::optional<FileDialogResult> answer;

    void SetPath(std::string text);
    // Answers with the path; an empty field keeps the panel open.
    void Confirm();
    void Cancel() { answer = FileDialogResult{}; }
    // The character a key gives, or 0 for keys that type nothing.
    static char CharacterOf(int scancode, bool shift);

    void Awake() override;
    void Update() override;

private:
    void Refresh();

    // Keys already held when the panel opened type nothing.
    std::array<bool, 232> held_{};
};

class FileDialogButton final : public Behaviour, public ui::PointerClickHandler {
public:
    Ref<FileDialogPanelView> view;
    void OnPointerClick(ui::PointerEventData& data) override;
};

} // namespace engine::services
