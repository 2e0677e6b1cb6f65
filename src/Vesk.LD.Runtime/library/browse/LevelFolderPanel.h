#pragma once
// The browse screen's folder column: it slides in from the left over a dimmed backdrop (Tab, or a
// level cell's drag), lists the folders through its view, and answers the folder dialogs: create,
// rename and delete. A refused name or path shows as a notice; deleting the opened folder opens
// "Levels/Main".

#include "tween/TweenID.h"

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
class LevelFolderListView;

class LevelFolderPanel : public engine::EventListener {
public:
    static constexpr const char* FOLDER_CREATE = "Ld Folder Create";
    static constexpr const char* FOLDER_DELETE = "Ld Folder Delete";
    static constexpr const char* FOLDER_RENAME = "Ld Folder Rename";
    static constexpr float kSlideSeconds = 0.2f;

    engine::Ref<engine::GameObject> bgImage;
    engine::Ref<LevelFolderListView> listView;
    // The sliding column; the panel's own object when unset.
    engine::Ref<engine::ui::RectTransform> mainListRect;
    engine::Ref<engine::ui::Text> operationLabel;
    TweenID posTween;

    void Show();
    void Hide();
    void Toggle();
    bool IsShown() const { return shown_; }
    void SetOperationTextVisible(bool state);
    // Hidden from the first frame on, without a slide.
    void Start() override;

    void OnConfirmDialogSubmit(std::string key);
    void OnTextInputSubmit(std::string dialogKey, std::optional<std::string> oldText, std::string newText);
    void OnLevelFolderChanged();

    // A typed folder path (short, below the levels root) that may be created or moved to; else the
    // notice shown.
    static bool CheckTypedPath(const std::string& shortPath, std::string& notice);

protected:
    const engine::ListenerTable& Listeners() const override;
    // The dialogs answer while the column is hidden.
    bool ListenFromAwake() const override { return true; }

private:
    engine::ui::RectTransform* Column();
    bool shown_ = false;
};
