/*
 * Lists the button actions of one map category and rebinds them one at a time. Enabling the screen
 * builds the rows once from the action catalog, and clicking a row passes that action and a
 * controller map to an `InputMapper`. The mapper's signals come back here: one records the change,
 * the other leads to `EndListening`, which frees the menu's input and redraws. `listeningRow_` is
 * the shared state: it is -1 when idle, and the guards in `Listen` and `EndListening` rely on it
 * to pair each start with one end.
 */
#include "engine/ui/ControlMapper.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace engine::ui {

namespace {

// Both anchors go to the middle of the parent, so the positions passed in this code are offsets
// from the parent's centre, with y growing upwards.
RectTransform* PlaceAt(GameObject* object, Vector2 position, Vector2 size) {
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt)
        rt = object->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Text* LabelAt(GameObject* parent, const char* name, Vector2 position, Vector2 size, TextAnchor alignment,
              float fontSize) {
    GameObject* object = GameObject::Create(name, parent->transform());
    PlaceAt(object, position, size);
    auto* text = object->AddComponent<Text>();
    text->alignment = alignment;
    text->fontSize = fontSize;
    text->enableWordWrapping = false;
    return text;
}

const Color kScreen(0.06f, 0.07f, 0.1f, 0.97f);
const Color kRowColor(0.22f, 0.24f, 0.32f, 1);
// The default tints darken a dark row by a few percent, which left the screen without a visible
// cursor; the selected or pointed row lightens instead.
const Color kRowLit(1.8f, 1.75f, 1.5f, 1);

// Highlighted and selected share one tint, so the mouse and the pad show the same cursor.
Button* RowButton(GameObject* object) {
    auto* image = object->AddComponent<Image>();
    image->color = kRowColor;
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    button->colors.highlightedColor = kRowLit;
    button->colors.selectedColor = kRowLit;
    return button;
}

} // namespace

ControlMapper* ControlMapper::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("Control Mapper", parent->transform());
    PlaceAt(root, {0, 0}, {760, 700});
    root->AddComponent<Image>()->color = kScreen;
    return root->AddComponent<ControlMapper>();
}

void ControlMapper::OnEnable() {
    closed_ = false;
    changed_ = false;
    // Read before the first row is selected below, since `Close` gives the selection back to this
    // object.
    selectedBefore_ = EventSystem::Get().currentSelectedGameObject();
    // Rows are made once, so a later change to `category`, `title` or `closeText` does not reach
    // them. If the input mapping is not ready nothing is built, and the next enable tries again.
    if (rows_.empty())
        BuildRows();
    Redraw();
    if (!rows_.empty())
        EventSystem::Get().SetSelectedGameObject(rows_.front().Get());
}

// Without this, a screen disabled while listening would leave the player's "UI" maps switched off.
// It does not raise `closed`.
void ControlMapper::OnDisable() {
    EndListening();
}

void ControlMapper::BuildRows() {
    input::InputMapping* mapping = input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    GameObject* content = GameObject::Create("Rows", transform());
    PlaceAt(content, {0, 0}, {720, 600});
    const input::ActionCatalog& catalog = mapping->catalog();
    const int categoryId = catalog.CategoryId(category);
    // Axis actions are left out. The position in `actionNames_` is the row index used everywhere
    // else, so `bindingLabels_` and `rows_` must be filled in the same order.
    for (const input::InputAction& action : catalog.actions())
        if (action.categoryId == categoryId && action.kind == input::ActionKind::Button)
            actionNames_.push_back(action.name);
    LabelAt(gameObject(), "Title", {0, 322}, {720, 36}, TextAnchor::MiddleCenter, 26)->text = title;
    const float top = 285;
    // Rows are 24 high with a gap of 2, so their centres sit at 285, 259, 233 and so on. Row 22 is
    // at -287, the last to lie wholly within the 600-high area.
    for (size_t i = 0; i < actionNames_.size(); ++i) {
        GameObject* row = GameObject::Create(actionNames_[i], content->transform());
        PlaceAt(row, {0, top - float(i) * (kRowHeight + 2)}, {700, kRowHeight});
        Button* button = RowButton(row);
        // The callback holds a `Ref` and tests it, so a click arriving after the screen is gone
        // does nothing.
        Ref<ControlMapper> self(this);
        button->onClick.Add([self, i] {
            if (ControlMapper* screen = self.Get())
                screen->Listen(i);
        });
        // Cancel is sent to the selected object alone and does not climb to its parents, so each
        // row needs a handler of its own.
        auto* cancel = row->AddComponent<ControlMapperRow>();
        cancel->owner = this;
        cancel->index = i;
        LabelAt(row, "Action", {-170, 0}, {340, kRowHeight}, TextAnchor::MiddleLeft, 17)->text =
            actionNames_[i];
        bindingLabels_.emplace_back(
            LabelAt(row, "Binding", {170, 0}, {340, kRowHeight}, TextAnchor::MiddleRight, 17));
        rows_.emplace_back(row);
    }
    GameObject* close = GameObject::Create("Close", gameObject()->transform());
    PlaceAt(close, {0, -325}, {200, 36});
    Button* button = RowButton(close);
    Ref<ControlMapper> self(this);
    button->onClick.Add([self] {
        if (ControlMapper* screen = self.Get())
            screen->Close();
    });
    LabelAt(close, "Label", {0, 0}, {200, 36}, TextAnchor::MiddleCenter, 20)->text = closeText;
}

// Takes the first keyboard button and the first element of any type on the first joystick. With
// only one of them bound, that name stands alone without the slash; with neither, or with no
// mapping or action, the text is empty.
std::string ControlMapper::RowText(size_t index) const {
    input::InputMapping* mapping = input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady() || index >= actionNames_.size())
        return {};
    input::InputPlayer& player = mapping->GetPlayer(0);
    const auto* action = player.catalog().Find(actionNames_[index]);
    if (!action)
        return {};
    std::string keys, pad;
    for (const input::ElementMap* e : player.ElementMapsWithAction(mapping->keyboard(), action->id))
        if (e->elementType == input::ElementType::Button && keys.empty())
            keys = input::FormatElementName(input::ControllerKind::Keyboard, e->elementType,
                                            e->elementIdentifierId);
    if (!mapping->joysticks().empty())
        for (const input::ElementMap* e :
             player.ElementMapsWithAction(*mapping->joysticks().front(), action->id))
            if (pad.empty())
                pad = input::FormatElementName(input::ControllerKind::Joystick, e->elementType,
                                               e->elementIdentifierId);
    if (keys.empty() || pad.empty())
        return keys + pad;
    return fmt::format("{} / {}", keys, pad);
}

void ControlMapper::Redraw() {
    for (size_t i = 0; i < bindingLabels_.size(); ++i)
        if (Text* label = bindingLabels_[i].Get())
            label->text = int(i) == listeningRow_ ? "..." : RowText(i);
}

// Anything but a joystick, the mouse included, falls back to the keyboard, so the result is not
// null.
input::Controller* ControlMapper::Target() const {
    input::InputMapping& mapping = input::InputMapping::Get();
    input::Controller* last = mapping.lastActiveController();
    if (last && last->type() == input::ControllerKind::Joystick)
        return last;
    return &mapping.keyboard();
}

// A request made while another row is listening is ignored, as is one made after `Close` until the
// next enable.
void ControlMapper::Listen(size_t index) {
    input::InputMapping* mapping = input::InputMapping::TryGet();
    if (listening() || closed_ || !mapping || !mapping->isReady() || index >= actionNames_.size())
        return;
    input::InputPlayer& player = mapping->GetPlayer(0);
    const auto* action = player.catalog().Find(actionNames_[index]);
    input::Controller* controller = Target();
    if (!action || !controller)
        return;
    input::ControllerMap* map =
        player.FindControllerMap(controller->type(), controller->id(), action->categoryId, 0);
    // A player may have no map yet for this controller and category; an empty one is added so that
    // the new binding has somewhere to go.
    if (!map) {
        input::ControllerMap fresh;
        fresh.controllerKind = controller->type();
        fresh.controllerId = controller->id();
        fresh.categoryId = action->categoryId;
        map = &player.AddControllerMap(std::move(fresh));
    }
    input::InputMapper::Context context;
    context.actionId = action->id;
    context.controllerMap = map;
    // Picks the binding to be replaced. On the keyboard, elements that are not buttons are passed
    // over, by the same test `RowText` uses for the name it shows.
    for (const input::ElementMap* e : map->ElementMapsWithAction(action->id))
        if (e->elementType == input::ElementType::Button ||
            controller->type() != input::ControllerKind::Keyboard) {
            context.elementMapId = e->id;
            break;
        }
    if (!mapper_)
        mapper_ = std::make_unique<input::InputMapper>();
    // The row's label is not refreshed here; that happens in `EndListening`, when the mapper
    // stops.
    mappedId_ = mapper_->inputMapped.Add([this, kind = controller->type()](const input::ElementMap& e) {
        changed_ = true;
        if (listeningRow_ >= 0)
            PlayTrace::Write("menu", fmt::format("control mapper {} {}",
                                                 PlayTrace::Quote(actionNames_[size_t(listeningRow_)]),
                                                 PlayTrace::Quote(input::FormatElementName(
                                                     kind, e.elementType, e.elementIdentifierId))));
    });
    stoppedId_ = mapper_->stopped.Add([this] { EndListening(); });
    // On failure the handlers must come off here: `listeningRow_` is still -1, so `EndListening`
    // would return early and the next `Listen` would add a second pair.
    if (!mapper_->Start(context)) {
        mapper_->inputMapped.Remove(mappedId_);
        mapper_->stopped.Remove(stoppedId_);
        return;
    }
    listeningRow_ = int(index);
    // The press being listened for must not also move or submit in the menu.
    player.SetMapsEnabled(false, "UI");
    Redraw();
}

// Reached from the mapper's `stopped` signal, `OnDisable` and `Close`; the guard makes a repeated
// call harmless.
void ControlMapper::EndListening() {
    if (!mapper_ || listeningRow_ < 0)
        return;
    // Handlers are removed before `Stop`, so that a `stopped` raised by it could not enter this
    // method again while `listeningRow_` is still set.
    mapper_->inputMapped.Remove(mappedId_);
    mapper_->stopped.Remove(stoppedId_);
    mapper_->Stop();
    // Must precede `Redraw`, or the row would keep showing "..." instead of its binding.
    listeningRow_ = -1;
    if (input::InputMapping* mapping = input::InputMapping::TryGet(); mapping && mapping->isReady())
        mapping->GetPlayer(0).SetMapsEnabled(true, "UI");
    Redraw();
}

void ControlMapper::Close() {
    if (closed_)
        return;
    // Set before anything else runs, so a nested call returns at once and `closed` is raised a
    // single time per opening.
    closed_ = true;
    EndListening();
    EventSystem::Get().SetSelectedGameObject(selectedBefore_.Get());
    // Raised last because a listener may destroy the screen; no member is touched afterwards.
    closed.Raise();
}

void ControlMapperRow::OnCancel(BaseEventData&) {
    // A cancel that arrives while a row is listening is ignored, so it cannot end the screen in
    // the middle of a binding.
    if (ControlMapper* screen = owner.Get(); screen && !screen->listening())
        screen->Close();
}

} // namespace engine::ui
