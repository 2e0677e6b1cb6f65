#pragma once
// The browse screen's shelf of cartridges, shown instead of the level list in carts mode: a cell per
// level folder baked to a cart, the newest-listed cart first, and the cart menu with its dialogs
// (name, author and note, typed "\n" becoming a line break).

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}
class LdGeneralActionMenu;
class LevelCartridgeCell;
struct LdActionMenuStyle;

class LevelCartridgePanel : public engine::EventListener {
public:
    static constexpr const char* EDIT_LEVEL = "Edit level";
    static constexpr const char* SHOW_IN_FOLDER = "Show in folder";
    static constexpr const char* CANCEL_CART = "Cancel cart";
    static constexpr const char* EDIT_CART_NAME = "Edit cart name";
    static constexpr const char* EDIT_CARR_AUTHOR = "Edit cart author";
    static constexpr const char* EDIT_CART_NOTE = "Edit cart note";
    static constexpr const char* LD_CART_NAME_INPUT = "Ld Cart Name Input";
    static constexpr const char* LD_CART_AUTHOR_INPUT = "Ld Cart Author Input";
    static constexpr const char* LD_CART_NOTE_INPUT = "Ld Cart Note Input";
    static constexpr const char* NEW_LINE = "\\n";
    static constexpr const char* NEW_LINE_RT = "\n";

    engine::Ref<LdGeneralActionMenu> actionMenu;
    std::shared_ptr<const LdActionMenuStyle> cartMenuStyle;
    engine::Ref<LevelCartridgeCell> sourceCell;
    std::function<LevelCartridgeCell*(engine::Transform* parent)> buildCell;
    engine::Ref<engine::Transform> cellRoot;
    std::vector<std::string> folderPaths;
    std::vector<engine::Ref<LevelCartridgeCell>> cells;

    // Rebuilds the shelf from the cart folders on disk.
    engine::Task<> UpdatePanelAsync();
    void BuildContent();
    void UpdateVisual();
    void SetCellCount(int count);
    void ShowCartMenu(LevelCartridgeCell* cell);
    void OnCellMenuClicked(int index);
    // A typed note: each backslash and n becomes a line break.
    static std::string NoteFromTyped(const std::string& typed);
    void OnTextInputSubmit(std::string dialogKey, std::optional<std::string> oldText, std::string newText);

    void Update() override;
    void OnDisable() override;

protected:
    const engine::ListenerTable& Listeners() const override;
};
