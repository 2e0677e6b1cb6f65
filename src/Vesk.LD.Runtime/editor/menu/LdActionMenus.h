#pragma once
// The editor's two action menus, built over the editor canvas: the quick action menu at the left edge
// (inactive until the side bar opens it) and the general action menu (hidden until shown at a point).

namespace engine {
class GameObject;
}
class LdGeneralActionMenu;
class LdQuickActionMenu;

struct LdActionMenus {
    LdQuickActionMenu* quick = nullptr;
    LdGeneralActionMenu* general = nullptr;
};

LdActionMenus BuildLdActionMenus(engine::GameObject* canvas);
