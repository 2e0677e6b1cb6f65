/*
 * Opens, fills and closes the quick action menu. Enter activates the object and, the first time,
 * fills it through Init; each button built there comes back to OnEntryClicked. A press outside and
 * a chosen entry do not hide the menu themselves: both dispatch ShowLdQuickAction with false, and
 * the hiding is done by Exit.
 */
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"

#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenuButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

bool LdQuickActionMenu::isMenuActived() const {
    return gameObject()->activeSelf();
}

void LdQuickActionMenu::Awake() {
    // Taken from the button root, so the outside test in Update measures the entries' area and not
    // the whole menu object.
    if (engine::Transform* root = menuButtonRoot.Get())
        _contentRectTF = root->gameObject()->GetComponent<engine::ui::RectTransform>();
}

void LdQuickActionMenu::Enter() {
    const bool wasOpen = isMenuActived();
    gameObject()->SetActive(true);
    TextNotification::SetActive(false);
    if (!hasInit)
        Init();
    // An Enter on a menu already open writes no second trace line.
    if (!wasOpen)
        engine::PlayTrace::Write("menu", "quick action open");
}

void LdQuickActionMenu::Exit() {
    // A stray Exit on a closed menu stops here, so it neither shows the notices nor writes a trace
    // line.
    if (!isMenuActived())
        return;
    gameObject()->SetActive(false);
    TextNotification::SetActive(true);
    engine::PlayTrace::Write("menu", "quick action close");
}

void LdQuickActionMenu::Init() {
    // Set before the checks below, so a menu without a prefab or a root is not tried again at the
    // next Enter.
    hasInit = true;
    const engine::Template* prefab = menuButtonPrefab.get();
    engine::Transform* root = menuButtonRoot.Get();
    if (!prefab || !root)
        return;
    const std::vector<LdQuickActionEntry> list = actionList ? *actionList : UnitSettings::QuickActionList();
    for (const LdQuickActionEntry& entry : list) {
        engine::GameObject* copy = engine::Instantiate(*prefab, root);
        if (auto* button = copy->GetComponent<LdQuickActionMenuButton>())
            button->Init(entry, this);
    }
}

void LdQuickActionMenu::Update() {
    const bool pressed = engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonDown(1);
    // Without a content rectangle no press counts as outside.
    const engine::ui::RectTransform* content = _contentRectTF.Get();
    if (pressed && content && !GameUtil::ContainMousePos(content))
        GameUtil::Dispatch(this, LDEvent::ShowLdQuickAction, false);
}

void LdQuickActionMenu::OnEntryClicked(const LdQuickActionEntry& entry) {
    // Made while the notices are hidden: it shows once the menu's exit shows them again.
    TextNotification::Show(entry.title);
    GameUtil::Dispatch(this, LDEvent::ShowLdQuickAction, false);
    GameUtil::Dispatch(this, LDEvent::FireLdQuickAction, entry.key);
}
