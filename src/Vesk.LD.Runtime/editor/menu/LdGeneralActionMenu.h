#pragma once
// A pop-up list of plain entries shown at a screen point (pixels, bottom-left origin) for the level
// library's panels: the caller sets a style and a callback, shows the menu, receives the index of the
// entry chosen and hides the menu itself. Entries are made as the largest count asked for needs and
// never destroyed; those past the current count stay hidden but still count in the menu's size. The
// box of entries opens to the right of the point, or to its left where it would reach the right
// edge, and is pushed back inside past the top or bottom edge. Without a callback clicks do nothing.
// Trace lines "menu action open|close".

#include "Vesk.LD.Runtime/editor/menu/LdActionMenuStyle.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
struct Template;
} // namespace engine
namespace engine::ui {
class RectTransform;
class VerticalLayoutGroup;
} // namespace engine::ui
class LdActionMenuEntry;

class LdGeneralActionMenu : public engine::Behaviour {
public:
    // Placed at the point asked for: anchored at the screen canvas's bottom-left corner.
    engine::Ref<engine::ui::RectTransform> rootNode;
    // Built for each entry under `contentNode`; carries an LdActionMenuEntry.
    std::shared_ptr<engine::Template> entryTemplate;
    // The box of entries (pivot at its left middle), moved to stay on screen.
    engine::Ref<engine::ui::RectTransform> contentNode;
    // Laid over the box wherever it goes.
    engine::Ref<engine::GameObject> bgGo;
    engine::Ref<engine::GameObject> shadowGo;
    engine::Ref<engine::ui::VerticalLayoutGroup> layoutGroupCom;
    std::shared_ptr<const LdActionMenuStyle> menuStyle;
    std::function<void(int)> clickAction;
    engine::Vector3 contentNodeLocalPosition;
    std::optional<std::vector<engine::Ref<LdActionMenuEntry>>> entries;

    void Awake() override;

    void SetStyle(std::shared_ptr<const LdActionMenuStyle> style);
    void SetEntryCount(int count);
    void SetClickAction(std::function<void(int)> action) { clickAction = std::move(action); }
    void Show(engine::Vector2 position);
    void Hide();
    void OnMenuEntryClicked(int index);
    void CalculateMenuSize();

    static constexpr engine::Vector2 kShadowOffset{6, -6};
};
