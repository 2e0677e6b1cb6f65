/*
 * Builds the column of entries for one unit, a group or a pick list, fits it on the screen and
 * draws the selected unit's links. The builders add entries through NewEntry and then call
 * UpdateMenuPos, which needs the complete layoutButtonList. Clicks come back to the menu, which
 * acts on selectUnit or, in group mode, dispatches the group's events. Work put off to the end of
 * a frame carries the generation_ it was started with and is dropped if Clear has raised the
 * number since.
 */
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/menu/CopyRectTransform.h"
#include "Vesk.LD.Runtime/editor/menu/MenuGeneralButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A sub-label shows one line of this many characters at most.
constexpr size_t kSubLabelChars = 28;

// Gives null for a null object as well as for one without a rectangle; UpdateMenuPos skips such
// entries when it measures.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The screen the pointer and the canvas measure in.
engine::Vector2 ScreenSize() {
    // The render system's size comes first; the display's resolution serves when there is no
    // render system.
    if (engine::RenderSystem* render = engine::RenderSystem::TryGet())
        return {float(render->screenWidth()), float(render->screenHeight())};
    const engine::Resolution screen = engine::Screen::resolution();
    return {float(screen.width), float(screen.height)};
}

} // namespace

// The table is built at the first call and shared by all menus; through it a link node's refresh
// event after a removal reaches Refresh.
const engine::ListenerTable& UnitEditMenu::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&UnitEditMenu::Refresh>("Refresh", {LDEvent::RefreshUnitEditMenu}),
    };
    return table;
}

void UnitEditMenu::Awake() {
    if (!manager)
        manager = GetComponentInParent<LdUiManager>(true);
}

void UnitEditMenu::OnDestroy() {
    // Lines and highlights outlive the entries otherwise: the drawer is the scene's.
    for (const auto& node : refNodes)
        if (MenuRefNode* n = node.Get())
            n->Dispose();
    if (ParentRefNode* node = parentRefNode.Get())
        node->Dispose();
}

void UnitEditMenu::Init() {
    // The group's resting place is read once, before UpdateMenuPos first moves it. Read again
    // later, it would be the corrected place of the last menu, and the corrections would add up.
    if (hasInit)
        return;
    hasInit = true;
    if (const engine::ui::RectTransform* group = layoutGroup.Get())
        layoutGroupLocalPosition = {group->anchoredPosition.x, group->anchoredPosition.y, 0};
}

// ---- Opening and closing

void UnitEditMenu::ShowAtMousePos() {
    gameObject()->SetActive(true);
    const engine::Vector3 mouse = engine::Input::mousePosition();
    // UpdateMenuPos reads this place back for its edge tests, so a column is fitted to where the
    // menu stands when it is built.
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = {mouse.x, mouse.y};
    else
        transform()->SetPosition(mouse);
}

void UnitEditMenu::ScaleUpEditMenu(bool delayDrawRefLine) {
    engine::Transform* self = transform();
    self->SetLocalScale({0, 0, 0});
    engine::Tween& tween = engine::TweenEngine::Get().Scale(self, {1, 1, 1}, scaleUpTime);
    tween.SetEase(engine::Easing::OutSine);
    // The lines start from the nodes' rectangles on the screen, which are still growing during the
    // tween, so drawing waits for its end.
    if (delayDrawRefLine) {
        const engine::Ref<UnitEditMenu> self_(this);
        // Taken now and not in the callback, so a menu cleared or rebuilt while it grows gets no
        // lines from this tween.
        const int generation = generation_;
        tween.SetOnComplete([self_, generation] {
            if (UnitEditMenu* menu = self_.Get())
                menu->DelayDrawRefLine(generation).Forget();
        });
    }
    TweenExt::setTweenId(tween, scaleTween);
}

void UnitEditMenu::Exit(bool clearSelected) {
    Clear(clearSelected);
    // A close line is written once after a traced build, so a second Exit in a row adds none.
    if (traced_) {
        traced_ = false;
        engine::PlayTrace::Write("editor", "menu close");
    }
}

void UnitEditMenu::Clear(bool clearSelected) {
    // Tasks still waiting from before this call hold the old number and end without drawing or
    // placing anything.
    ++generation_;
    // The nodes are disposed before their entries are destroyed below, while their line keys can
    // still be read.
    for (const auto& node : refNodes)
        if (MenuRefNode* n = node.Get())
            n->Dispose();
    refNodes.clear();
    if (ParentRefNode* node = parentRefNode.Get())
        node->Dispose();
    parentRefNode = nullptr;
    layoutButtonList.clear();
    if (engine::ui::RectTransform* group = layoutGroup.Get()) {
        engine::Transform* entries = group->transform();
        // Runs from the last child to the first because detaching shortens the list: with three
        // entries it visits 2, 1 and 0, and none is skipped.
        for (int i = entries->childCount(); i-- > 0;) {
            engine::GameObject* entry = entries->GetChild(i)->gameObject();
            // Out of the list at once, so that a rebuild in the same frame counts only its own.
            entry->transform()->SetParent(nullptr, false);
            engine::Destroy(entry);
        }
    }
    if (clearSelected) {
        selectUnit = nullptr;
        groupMode = false;
        ForgetMdUnit();
    }
}

bool UnitEditMenu::IsMouseOnMenu() const {
    // Measured on the entries' group, not on the background.
    return GameUtil::ContainMousePos(layoutGroup.Get());
}

void UnitEditMenu::Refresh() {
    // Held in a local because UpdateByUnit drops the selection before it sets it again. A group
    // menu has no selected unit, so a refresh closes it.
    Unit* unit = selectUnit.Get();
    if (!unit) {
        Exit(true);
        return;
    }
    // A rebuild, not a close: the trace shows the new menu only.
    Clear(false);
    UpdateByUnit(unit);
    // The number is read after the rebuild: UpdateByUnit raises it through its own Clear, and one
    // taken earlier would be out of date.
    DelayDrawRefLine(generation_).Forget();
}

// ---- Builders

void UnitEditMenu::UpdateByUnit(Unit* unit) {
    Init();
    Clear(true);
    // Set after Clear(true), which drops the selection. A null unit leaves the menu empty and
    // unplaced.
    selectUnit = unit;
    groupMode = false;
    if (!unit)
        return;
    // The click callbacks find the menu through this reference and do nothing once it is gone.
    const engine::Ref<UnitEditMenu> self(this);
    // 2.
    if (!UnitTypeExtensions::IsPlayer(unit->type)) {
        // A player unit gets neither of these two entries.
        AddGeneralEntry(true, deleteButtonString, false, [self] {
            if (UnitEditMenu* menu = self.Get())
                menu->DeleteButton();
        });
        AddGeneralEntry(false, cloneButtonString, false, [self] {
            if (UnitEditMenu* menu = self.Get())
                menu->CloneButton();
        });
    }
    // 3.
    if (const std::shared_ptr<UnitMenuData> data = unit->menuData) {
        for (int i = 0; i < data->toggleCount(); ++i)
            AddToggleEntry(data->toggleButtonData[size_t(i)], i, unit->GetToggleState(i));
        for (int i = 0; i < data->inputButtonCount(); ++i) {
            const LdUnitInputButtonData& input = data->inputButtonData[size_t(i)];
            // The text is shortened twice: here to a number of characters, with control characters
            // spelled out, and in SetSubLabel to the measured width. The index i comes back to
            // PropertyInputClick as the input's place in the unit's data.
            AddPropertyEntry(input.title, OneLine(unit->GetProperty(input.key).value_or(""), kSubLabelChars),
                             i, [self](int index) {
                                 if (UnitEditMenu* menu = self.Get())
                                     menu->PropertyInputClick(index);
                             });
        }
    }
    // 4.
    if (unit->childable && !unit->HaveChild())
        AddParentRefNode(unit);
    // 5.
    if (UnitTypeExtensions::IsTriggerSource(unit->type))
        if (auto* source = dynamic_cast<ITriggerSourceUnit*>(unit)) {
            // Stays 0 when there is no component or no list, so the empty node then takes slot 0.
            int slots = 0;
            if (const TriggerSource* component = source->TriggerSource(); component && component->targets) {
                slots = static_cast<int>(component->targets->size());
                for (int i = 0; i < slots; ++i) {
                    // A target that no longer resolves still gets a node, so node indexes keep
                    // matching places in the list.
                    TriggerTarget* held = (*component->targets)[size_t(i)].Get();
                    AddRefNode(unit, source, held ? held->GetUnit() : nullptr, i);
                }
            }
            // With two targets and room for more, nodes 0 and 1 stand for them and the empty node
            // gets index 2, one past the last.
            if (!ITriggerUtil::IsTargetFull(*source))
                AddRefNode(unit, source, nullptr, slots);
        }
    // 6.
    UpdateMenuPos();
    // The count covers link nodes as well as buttons.
    TraceBuilt(fmt::format("menu unit {} \"{}\" {}", unit->uid(), UnitTypeExtensions::GetName(unit->type),
                           layoutButtonList.size()));
}

void UnitEditMenu::ShowGroupMenu() {
    Init();
    Clear(true);
    // Set after Clear(true), which resets it. DeleteButton and CloneButton choose between group
    // and unit by this flag, so the callbacks below match those of a single unit.
    groupMode = true;
    const engine::Ref<UnitEditMenu> self(this);
    AddGeneralEntry(true, deleteButtonString, false, [self] {
        if (UnitEditMenu* menu = self.Get())
            menu->DeleteButton();
    });
    AddGeneralEntry(false, cloneButtonString, false, [self] {
        if (UnitEditMenu* menu = self.Get())
            menu->CloneButton();
    });
    UpdateMenuPos();
    TraceBuilt(fmt::format("menu group {}", layoutButtonList.size()));
}

void UnitEditMenu::ShowSelectUnitMenu(const std::vector<engine::Ref<Unit>>& units) {
    Init();
    const engine::Ref<UnitEditMenu> self(this);
    int shown = 0;
    for (const engine::Ref<Unit>& ref : units) {
        const Unit* unit = ref.Get();
        if (!unit)
            continue;
        // The whole uid travels as the entry's index and reaches SelectUnitClick intact, while the
        // sub-label shows its first digits only.
        AddPropertyEntry(UnitTypeExtensions::GetName(unit->type), UidDigits(unit->uid()), unit->uid(),
                         [self](int uid) {
                             if (UnitEditMenu* menu = self.Get())
                                 menu->SelectUnitClick(uid);
                         });
        ++shown;
    }
    // With no unit left to show, nothing is placed or traced.
    if (shown == 0)
        return;
    UpdateMenuPos();
    TraceBuilt(fmt::format("menu pick {}", shown));
}

// ---- Entries

engine::GameObject* UnitEditMenu::NewEntry(const std::shared_ptr<engine::Template>& prefab) {
    engine::ui::RectTransform* group = layoutGroup.Get();
    if (!prefab || !group)
        return nullptr;
    engine::GameObject* entry = engine::Instantiate(*prefab, group->transform());
    entry->transform()->SetAsLastSibling();
    // Registered here for each kind of entry, so that UpdateMenuPos measures it and the trace
    // counts it.
    layoutButtonList.emplace_back(RectOf(entry));
    return entry;
}

MenuGeneralButton* UnitEditMenu::AddGeneralEntry(bool red, const std::string& label, bool bold,
                                                 std::function<void()> onClick) {
    engine::GameObject* entry = NewEntry(red ? generalButtonPrefabRed : generalButtonPrefabYellow);
    auto* button = entry ? entry->GetComponent<MenuGeneralButton>() : nullptr;
    if (!button)
        return nullptr;
    button->SetLabel(label, bold);
    if (onClick)
        button->SetClickEvent(std::move(onClick));
    return button;
}

MenuPropertyButton* UnitEditMenu::AddPropertyEntry(const std::string& label, const std::string& subLabel,
                                                   int index, std::function<void(int)> onClick) {
    engine::GameObject* entry = NewEntry(propertyButtonPrefabYellow);
    auto* button = entry ? entry->GetComponent<MenuPropertyButton>() : nullptr;
    if (!button)
        return nullptr;
    button->SetLabel(label);
    button->SetSubLabel(subLabel);
    button->SetIndex(index);
    if (onClick)
        button->SetClickEvent(std::move(onClick));
    return button;
}

MenuToggleButton* UnitEditMenu::AddToggleEntry(const ToggleButtonData& data, int objectIndex,
                                               int toggleIndex) {
    engine::GameObject* entry = NewEntry(toggleButtonPrefab);
    auto* button = entry ? entry->GetComponent<MenuToggleButton>() : nullptr;
    if (!button)
        return nullptr;
    // The entry gets this menu so that its clicks reach OnClickToggle.
    button->Init(data, this, objectIndex, toggleIndex);
    return button;
}

MenuToggleButton* UnitEditMenu::AddToggleEntry(const std::string& label, const std::string& subLabel,
                                               std::function<void()> onClick) {
    // No description, so the entry's own stepping does nothing and only `onClick` acts.
    MenuToggleButton* button = AddToggleEntry(ToggleButtonData{}, 0, 0);
    if (!button)
        return nullptr;
    // Comes after Init, which has already written its own texts from the empty description.
    button->SetLabels(label, subLabel);
    if (onClick)
        button->SetClickEvent(std::move(onClick));
    return button;
}

MenuRefNode* UnitEditMenu::AddRefNode(Unit* unit, ITriggerSourceUnit* source, ITriggerTargetUnit* target,
                                      int index) {
    engine::GameObject* entry = NewEntry(refNodePrefab);
    auto* node = entry ? entry->GetComponent<MenuRefNode>() : nullptr;
    if (!node)
        return nullptr;
    node->Init(unit, source, target, index);
    // DrawRefLines and Clear walk this list; a node left out would neither draw its line nor have
    // it taken back.
    refNodes.emplace_back(node);
    return node;
}

ParentRefNode* UnitEditMenu::AddParentRefNode(Unit* unit) {
    engine::GameObject* entry = NewEntry(parentRefNodePrefab);
    auto* node = entry ? entry->GetComponent<ParentRefNode>() : nullptr;
    if (!node)
        return nullptr;
    node->Init(unit);
    parentRefNode = node;
    return node;
}

// Measures the column and keeps it on the screen: m is the menu's place, p the group's offset from
// it. A column past the right edge flips to the other side. With an offset of 20, a width of 200
// and the menu at 900 on a screen 1000 wide, it would end at 1120, so the offset becomes -220 and
// the column runs from 680 to 880.
void UnitEditMenu::UpdateMenuPos() {
    engine::ui::RectTransform* group = layoutGroup.Get();
    if (!group)
        return;
    // 1.
    const engine::Vector2 screen = ScreenSize();
    // 2.
    float w = 0;
    float h = 0;
    const float spacing = layoutGroupCom ? layoutGroupCom->spacing : 0.0f;
    for (const auto& ref : layoutButtonList)
        if (const engine::ui::RectTransform* entry = ref.Get()) {
            w = std::max(w, entry->sizeDelta.x);
            h += entry->sizeDelta.y;
        }
    // One spacing is added per entry, not per gap: three entries 40 high with a spacing of 5 give
    // 120 + 15 = 135.
    h += spacing * float(layoutButtonList.size());
    // One width for all, so that the column reads as one box.
    for (const auto& ref : layoutButtonList)
        if (engine::ui::RectTransform* entry = ref.Get())
            entry->sizeDelta.x = w;
    // 3.
    engine::Vector2 p{layoutGroupLocalPosition.x, layoutGroupLocalPosition.y};
    engine::Vector2 m;
    if (const auto* self = gameObject()->GetComponent<engine::ui::RectTransform>())
        m = self->anchoredPosition;
    else
        m = {transform()->position().x, transform()->position().y};
    // 4.
    if (screen.x <= p.x + m.x + w)
        p.x = -layoutGroupLocalPosition.x - w;
    // 5.
    const float top = p.y + m.y + h / 2;
    if (top >= screen.y) {
        p.y -= top - screen.y;
    } else {
        // With the middle at 60 and the same height the bottom is at -40, and subtracting that
        // lifts the column by 40.
        const float bottom = p.y + m.y - h / 2;
        if (bottom <= 0)
            p.y -= bottom;
    }
    // 6.
    group->anchoredPosition = p;
    group->sizeDelta = {w, h};
    PlaceAtEndOfFrame(generation_).Forget();
}

engine::Task<void> UnitEditMenu::PlaceAtEndOfFrame(int generation) {
    co_await GameUtil::WaitForEndOfFrame(this);
    // Compared after the wait, since the menu may have been cleared or rebuilt during it; the
    // background then belongs to a newer build.
    if (generation != generation_)
        co_return;
    const engine::ui::RectTransform* group = layoutGroup.Get();
    engine::ui::RectTransform* bg = menuBG.Get();
    if (group && bg)
        CopyRectTransform::CopyRect(*group, *bg);
}

engine::Task<void> UnitEditMenu::DelayDrawRefLine(int generation) {
    // The nodes' rectangles give the lines' starts, so drawing waits until the frame that built
    // the entries is over.
    co_await GameUtil::WaitForEndOfFrame(this);
    if (generation != generation_)
        co_return;
    DrawRefLines();
}

void UnitEditMenu::DrawRefLines() {
    for (const auto& node : refNodes)
        if (MenuRefNode* n = node.Get())
            n->UpdateLineDraw();
    if (ParentRefNode* node = parentRefNode.Get())
        node->UpdateLineDraw();
}

void UnitEditMenu::TraceBuilt(const std::string& line) {
    // Lets the next Exit write the matching close line.
    traced_ = true;
    engine::PlayTrace::Write("editor", line);
}

// ---- Entry actions

bool UnitEditMenu::OnClickToggle(const std::string& key, int toggleIndex) {
    Unit* unit = selectUnit.Get();
    if (!unit)
        return false;
    // Recorded before the change, while GetToggleState still gives the old value; afterwards old
    // and new would be the same. The true returned below lets the button keep its new value.
    GameUtil::Dispatch(this, LDEvent::CommandRecordToggleButton, unit->uid(), key, unit->GetToggleState(key),
                       toggleIndex);
    unit->ToggleState(key, toggleIndex);
    return true;
}

void UnitEditMenu::PropertyInputClick(int inputDataIndex) {
    Unit* unit = selectUnit.Get();
    if (unit)
        GameUtil::Dispatch(this, LDEvent::ManualShowUnitPropertyInputDialog, unit, inputDataIndex);
    // The menu closes whether or not a unit was there to ask for.
    Exit(true);
}

void UnitEditMenu::SelectUnitClick(int32_t unitUid) {
    // Closing comes first, so that a menu opened in answer to the selection is not cleared by this
    // call. The uid is passed by value and outlives the clicked entry.
    Exit(true);
    GameUtil::Dispatch(this, LDEvent::SingleSelectUnit, unitUid);
}

void UnitEditMenu::DeleteButton() {
    // Tested first, because in group mode there is no selected unit to act on.
    if (groupMode) {
        GameUtil::Dispatch(this, LDEvent::DeleteGroup);
        return;
    }
    if (Unit* unit = selectUnit.Get())
        unit->DeleteEvent();
}

void UnitEditMenu::CloneButton() {
    if (groupMode) {
        GameUtil::Dispatch(this, LDEvent::CloneGroup);
        return;
    }
    if (Unit* unit = selectUnit.Get())
        GameUtil::Dispatch(this, LDEvent::CloneUnit, unit);
}

// ---- Texts

std::string UnitEditMenu::UidDigits(int32_t uid) {
    // Widened to 64 bits first, because the smallest 32-bit value has no positive counterpart in
    // 32 bits. A uid of -48213 gives 482, and 57 stays 57.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(uid));
    std::string digits = std::to_string(magnitude);
    if (digits.size() > 3)
        digits.resize(3);
    return digits;
}

// Turns any text into one line: control characters and malformed bytes are spelled out, and
// well-formed UTF-8 characters are copied whole. Each source character or malformed byte counts
// once, however long its spelling. With a limit of 3, "ab", a newline and "cd" give ab\n... with
// the newline spelled as two characters.
std::string UnitEditMenu::OneLine(const std::string& text, size_t maxChars) {
    std::string out;
    size_t shown = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Tested only while text remains, so a text of exactly maxChars characters gets no dots.
        if (shown >= maxChars) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        size_t length = 0;
        // Bytes 80 to BF can only continue a character, and C0, C1 and those above F4 start no
        // valid one, so they keep length 0.
        if (byte < 0x80)
            length = 1;
        else if ((byte & 0xE0) == 0xC0 && byte >= 0xC2)
            length = 2;
        else if ((byte & 0xF0) == 0xE0)
            length = 3;
        else if ((byte & 0xF8) == 0xF0 && byte <= 0xF4)
            length = 4;
        // A missing or wrong continuation byte sets the length to 0, which also ends this loop. E2
        // 82 at the end of the text is therefore shown as \xE2\x82.
        for (size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 0;
        if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += fmt::format("\\x{:02X}", byte);
                break;
            }
            ++i;
        } else if (length == 0) {
            // Only this byte is passed over, so the one after it can still start a character of
            // its own.
            out += fmt::format("\\x{:02X}", byte);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
        ++shown;
    }
    return out;
}
