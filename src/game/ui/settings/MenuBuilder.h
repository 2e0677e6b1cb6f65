#pragma once
// Builds the menus' pieces from the menu kit, in one look: rows of every kind, entries, sliders, the
// confirm dialog, pop-up lists, scrolling lists, the settings screen with its accessibility panel
// and follow-us links. The title scene and the pause menu share them.
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <memory>

class AllyPanel;
class MainSettingPanel;
class ResolutionPopList;
class SESlider;
class ZuriConfirmDialog;

namespace MenuBuilder {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Template;
using engine::TextAnchor;
using engine::Vector2;
using engine::ui::ContentSizeFitter;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;
using engine::ui::Text;
using engine::ui::VerticalLayoutGroup;

// Opaque: a page or list opened over another shows none of the rows behind it.
inline const Color kPanel(0.1f, 0.11f, 0.16f, 1);

inline const Color kRow(0.22f, 0.24f, 0.32f, 1);

inline const Color kAccent(0.95f, 0.7f, 0.2f, 1);

// The selection overlay: it lightens the selected control's bar, whatever the bar's colour.
inline const Color kSelected(1, 1, 1, 0.22f);

inline const Color kUnselected(1, 1, 1, 0);

constexpr float kRowWidth = 620;

constexpr float kRowHeight = 48;

// A row's arrows and its value, by their centres from the row's centre: the value ends a gap before
// the right arrow begins, so that no value runs under it.
constexpr float kArrowWidth = 16;

constexpr float kLeftArrowX = 20;

constexpr float kRightArrowX = 298;

constexpr float kValueWidth = 240;

constexpr float kValueX = kRightArrowX - kArrowWidth / 2 - 10 - kValueWidth / 2;

RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size);

RectTransform* Stretch(GameObject* object);

GameObject* Node(GameObject* parent, const char* name);

Text* Label(GameObject* parent, const char* name, Vector2 position, Vector2 size, TextAnchor alignment,
            float fontSize = 22);

Text* Term(Text* text, const char* term);

// The look that shows a control is selected: an overlay above its bar and below its labels, lit
// while it is selected. Made before the control's row component, which gathers its looks.
void SelectionLook(GameObject* control);

// A row's value label, on the right, clear of the arrows.
Text* RowValue(GameObject* row);

// A list row: a bar with the title term on the left and the value on the right.
GameObject* Row(GameObject* content, const char* name, const char* title);

GameObject* WithArrows(GameObject* row);

SEButton* ButtonRow(GameObject* content, const char* name, const char* title);

// The title's entries: a centred label on a bar.
SEButton* Entry(GameObject* parent, const char* name, const char* term, Vector2 position, Vector2 size);

SESlider* SliderRow(GameObject* content, const char* name, const char* title, float max);

// A pointer catcher stretched over `panel` (a canvas: the whole screen), above what the panel holds
// so far: while active, clicks on the panel reach nothing in it or behind it.
GameObject* ClickBlocker(GameObject* panel, const char* name, bool active);

GameObject* Anchor(GameObject* canvas, const char* name, Vector2 position);

ZuriConfirmDialog* Dialog(GameObject* canvas);

LdDialogStyle Style(const char* key, const char* title, const char* yes, const char* no);

// The pop-up lists' entry: a button row with a "Value" label.
std::shared_ptr<Template> ListEntry();

// A scrolling column of rows in a masked viewport; returns the content object.
GameObject* ScrollList(GameObject* panel, Vector2 position, Vector2 size, ScrollRect** scrollOut,
                       RectTransform** viewportOut, RectTransform** contentOut);

std::shared_ptr<Template> CodeRowTemplate();

AllyPanel* BuildAllyPanel(GameObject* canvas);

GameObject* FollowUsRow(GameObject* content);

// The settings screen, inactive; `isGameMode` marks the pause menu's copy.
MainSettingPanel* BuildSettings(GameObject* canvas, ZuriConfirmDialog* dialog, ResolutionPopList* resolutions,
                                bool isGameMode = false);

template <class T>
T* RowOf(GameObject* row) {
    auto* entry = row->AddComponent<T>();
    entry->FindComponents();
    return entry;
}

template <class T>
T* SteppedRow(GameObject* content, const char* name, const char* title) {
    return RowOf<T>(WithArrows(Row(content, name, title)));
}

template <class Owner, class F>
void OnClick(SEButton* button, Owner* owner, F call) {
    Ref<Owner> self(owner);
    button->OnClick.Add([self, call] {
        if (Owner* o = self.Get())
            (o->*call)();
    });
}

template <class T>
T* PopList(GameObject* canvas, const char* name, const std::shared_ptr<Template>& entry) {
    GameObject* object = GameObject::Create(name, canvas->transform());
    Place(object, {0.5f, 0.5f}, {0, 0}, {340, 600});
    object->AddComponent<Image>()->color = kPanel;
    GameObject* root = Node(object, "Entries");
    auto* rootRect = Place(root, {0.5f, 1}, {0, -10}, {320, 0});
    rootRect->pivot = {0.5f, 1};
    auto* group = root->AddComponent<VerticalLayoutGroup>();
    group->spacing = 2;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    root->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    object->SetActive(false);
    auto* list = object->AddComponent<T>();
    list->menuPrefab = entry;
    list->menuSpawnRoot = root->transform();
    list->orderUpdater = root->AddComponent<MenuOrderUpdater>();
    return list;
}

} // namespace MenuBuilder
