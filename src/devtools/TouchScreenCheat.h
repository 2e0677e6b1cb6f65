#pragma once
// The developer's cheat menu for pads and touch screens: rows of buttons, each running one developer
// action by its name, opened and closed by V or the "DEV" corner button. It exists only in developer
// mode, made once at start-up, and lives across scenes. B, N and M run the mesh comparison, the cat's
// free move and the level skip, but never while text is typed or the console is open.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

class VeskTouchCheat : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> printLabel;
    engine::Ref<engine::Transform> container;

    bool isExpanded() const { return isExpanded_; }
    void ToggleExpand();
    void TriggerByButtonName(engine::ui::Button* button);
    virtual void TriggerByName(const std::string& name, engine::ui::Button* button) = 0;
    virtual const std::vector<std::vector<std::string>>& ButtonGroups() const = 0;
    // -1 when the row has no buttons; else the column clamped into the row.
    int FindClosestButtonIndex(int row, int column) const;
    // Explicit pad navigation over the grid: up and down to the closest column, left and right in the row.
    void SetUpNavigation();

    std::vector<engine::Ref<engine::GameObject>> toggleGroups;
    std::vector<std::vector<engine::Ref<engine::ui::Button>>> buttonGrid;

protected:
    // The rows and buttons under `container`; the menu starts closed.
    void BuildRows();
    engine::ui::Button* MakeButton(engine::Transform* row, const std::string& name, float width);
    engine::Ref<engine::GameObject> lastSelectedObject;

private:
    bool isExpanded_ = false;
};

class TouchScreenCheat final : public VeskTouchCheat {
public:
    static constexpr std::array<const char*, 14> kQuickScenes = {
        "W05_L13", "W05_L14", "W05_L15", "W05_L16", "W03_L02", "W03_L03", "W03_L04",
        "W03_L05", "W03_L09", "W03_L10", "W03_L23", "W04_L24", "W02_L01", "W01_L14"};

    // Made once, in developer mode only; null otherwise.
    static TouchScreenCheat* CreateAtStart();

    const std::vector<std::vector<std::string>>& ButtonGroups() const override;
    void TriggerByName(const std::string& name, engine::ui::Button* button) override;
    void Update() override;

private:
    void ExpandQuickScenes(engine::ui::Button* pressed);
    bool Pressed(int scancode);
    // A move of the selection onto one of the menu's buttons, by pad, keys or opening, is traced once.
    void TraceSelection();
    std::array<bool, 512> held_{};
    engine::Ref<engine::GameObject> tracedSelection_;
};
