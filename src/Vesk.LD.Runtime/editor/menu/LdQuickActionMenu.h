#pragma once
// The editor's developer menu of quick actions, opened from the side bar: one button per quick action
// of the unit catalogue, in list order, built the first time it opens and never again. While it is
// open the floating notices are hidden; a press of either mouse button outside its entries asks the
// screen manager to close it (`LDEvent.ShowLdQuickAction` false), and choosing an entry shows the
// entry's title as a notice, asks to close and fires the entry's key (`LDEvent.FireLdQuickAction`).
// It is open exactly while its object is active; trace lines "menu quick action open|close".

#include "Vesk.LD.Runtime/model/UnitSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
struct Template;
class Transform;
} // namespace engine
namespace engine::ui {
class RectTransform;
}

class LdQuickActionMenu : public engine::Behaviour {
public:
    // Built per entry; carries an LdQuickActionMenuButton.
    std::shared_ptr<engine::Template> menuButtonPrefab;
    engine::Ref<engine::Transform> menuButtonRoot;
    // The list shown; none takes the unit catalogue's quick actions when the menu is built.
    std::optional<std::vector<LdQuickActionEntry>> actionList;
    bool hasInit = false;

    bool isMenuActived() const;

    void Awake() override;
    void Update() override;

    void Enter();
    void Exit();
    void Init();
    void OnEntryClicked(const LdQuickActionEntry& entry);

private:
    engine::Ref<engine::ui::RectTransform> _contentRectTF;
};
