/*
 * Builds an in-game log and command panel on demand, marks it persistent and drives it each frame.
 * LogConsole holds the log, the command history and whether the window is shown; key presses here
 * only ask it to toggle or hide, and its shown and hidden callbacks then switch the panel and the
 * input field. Update turns keys and the wheel into a scroll offset, and Refresh maps that offset
 * onto a fixed set of row labels. A submitted line goes to LogConsole, whose buffer Refresh reads
 * back.
 */
#include "engine/ui/ConsoleWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

// Above every canvas of the game, the modal file dialog's included.
constexpr int kSortingOrder = 32700;
// The row labels are made once and reused, so this caps what can be seen at a time, however tall
// the panel.
constexpr int kMaxRows = 64;
constexpr float kMargin = 10;
constexpr float kFieldHeight = 28;

Ref<ConsoleWindow> instance;
const bool kStaticsReset = StaticReset::Register([] { instance = nullptr; });

Color ColorOf(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return Color(1.0f, 0.82f, 0.35f, 1);
    case LogLevel::Error:
        return Color(1.0f, 0.45f, 0.42f, 1);
    default:
        return Color(0.88f, 0.9f, 0.92f, 1);
    }
}

Text* Label(GameObject* object, float fontSize) {
    auto* label = object->AddComponent<Text>();
    label->fontSize = fontSize;
    // Command answers are often tables; their columns line up only in a mono face.
    label->monospace = true;
    label->alignment = TextAnchor::MiddleLeft;
    label->richText = false;
    label->enableWordWrapping = false;
    label->raycastTarget = false;
    return label;
}

// Lays the rect over the span between its anchors. A negative sizeDelta set afterwards insets it:
// with a centred pivot, -20 leaves 10 on each side.
RectTransform* Stretch(GameObject* object, Vector2 anchorMin, Vector2 anchorMax) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = {0, 0};
    return rect;
}

} // namespace

ConsoleWindow* ConsoleWindow::Instance() {
    return instance.Get();
}

// Returns the window already there, if any, so the callbacks and the watch below are added once
// per window.
ConsoleWindow* ConsoleWindow::Create() {
    if (ConsoleWindow* existing = instance.Get())
        return existing;
    GameObject* root = GameObject::Create("Console");
    Stretch(root, {0, 0}, {1, 1});
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    SceneManager::MarkPersistent(root);

    GameObject* panel = GameObject::Create("Panel", root->transform());
    Stretch(panel, {0, 0.5f}, {1, 1});
    panel->AddComponent<Image>()->color = Color(0.05f, 0.06f, 0.08f, 0.86f);

    auto* window = root->AddComponent<ConsoleWindow>();
    window->panel = panel;
    for (int i = 0; i < kMaxRows; ++i) {
        GameObject* row = GameObject::Create("Row", panel->transform());
        auto* rect = Stretch(row, {0, 1}, {1, 1});
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {-2 * kMargin, kRowHeight};
        rect->anchoredPosition = {0, -kMargin - float(i) * kRowHeight};
        window->rows.emplace_back(Label(row, kFontSize));
        row->SetActive(false);
    }

    GameObject* line = GameObject::Create("Command Line", panel->transform());
    auto* lineRect = Stretch(line, {0, 0}, {1, 0});
    lineRect->pivot = {0.5f, 0};
    lineRect->sizeDelta = {-2 * kMargin, kFieldHeight};
    lineRect->anchoredPosition = {0, kMargin * 0.5f};
    line->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* field = line->AddComponent<InputField>();
    GameObject* typed = GameObject::Create("Text", line->transform());
    auto* typedRect = Stretch(typed, {0, 0}, {1, 1});
    typedRect->sizeDelta = {-12, 0};
    field->textComponent = Label(typed, kFontSize);
    GameObject* hint = GameObject::Create("Placeholder", line->transform());
    auto* hintRect = Stretch(hint, {0, 0}, {1, 1});
    hintRect->sizeDelta = {-12, 0};
    Text* hintText = Label(hint, kFontSize);
    hintText->text = "Type a command (help lists them)";
    hintText->color = Color(0.6f, 0.62f, 0.66f, 1);
    field->placeholder = hintText;
    window->field = field;
    window->submitId_ = field->onSubmit.Add([window](const std::string& text) { window->Submit(text); });

    // Only the panel goes inactive; the root, which carries this component, stays active so that
    // Update can still see the toggle key.
    panel->SetActive(false);
    instance = window;
    LogConsole::SetExists(true);
    window->shownId_ = LogConsole::AddWindowShown([window] { window->OnShown(); });
    window->hiddenId_ = LogConsole::AddWindowHidden([window] { window->OnHidden(); });
    PlayTrace::AddWatch("console", Ref<Object>(window), [] {
        return std::optional<std::string>(LogConsole::IsWindowShown() ? "open" : "closed");
    });
    return window;
}

// The two callbacks hold a raw pointer to this window, so they must go with it. The instance is
// cleared only if it still names this window.
void ConsoleWindow::OnDestroy() {
    LogConsole::RemoveWindowShown(shownId_);
    LogConsole::RemoveWindowHidden(hiddenId_);
    shownId_ = hiddenId_ = 0;
    if (instance.Get() == this)
        instance = nullptr;
}

void ConsoleWindow::OnShown() {
    // Escape followed by the toggle key in the next frame hides the window with this still set;
    // left so, the next opening would close at once.
    closing_ = false;
    if (GameObject* shown = panel.Get())
        shown->SetActive(true);
    scroll_ = 0;
    // Update returns before its Refresh while the window is hidden, so the rows may be stale;
    // forcing fills them even if version and scroll match.
    Refresh(true);
    if (InputField* line = field.Get()) {
        EventSystem::Get().HoldSelection(line->gameObject());
        line->ActivateInputField();
    }
}

void ConsoleWindow::OnHidden() {
    if (InputField* line = field.Get())
        line->DeactivateInputField();
    EventSystem::Get().ReleaseSelection();
    if (GameObject* shown = panel.Get())
        shown->SetActive(false);
}

void ConsoleWindow::Submit(const std::string& typed) {
    // A copy: `typed` is the field's own text, which is emptied next.
    const std::string line = typed;
    InputField* input = field.Get();
    if (input)
        input->SetText("");
    if (!line.empty())
        LogConsole::Run(line);
    // Back to the newest rows, so that the command's output is in view.
    scroll_ = 0;
    // The command may have closed the window; an open one goes on taking lines.
    if (input && LogConsole::IsWindowShown())
        input->ActivateInputField();
}

// True only in the frame a key goes down: up, down, down gives false, true, false. The call
// overwrites the stored state, so it must run once per key and frame; a second call would miss the
// press.
bool ConsoleWindow::Pressed(const input::Controller& keys, int scancode) {
    const bool down = keys.GetButton(scancode);
    const bool pressed = down && !held_[size_t(scancode)];
    held_[size_t(scancode)] = down;
    return pressed;
}

void ConsoleWindow::Update() {
    input::InputMapping* mapping = input::InputMapping::TryGet();
    if (!mapping)
        return;
    const input::Controller& keys = mapping->keyboard();
    // Every key's state is taken each frame, so that a key held while the window opens is no press.
    const bool toggle = Pressed(keys, SDL_SCANCODE_F1);
    const bool close = Pressed(keys, SDL_SCANCODE_ESCAPE);
    const bool pageUp = Pressed(keys, SDL_SCANCODE_PAGEUP);
    const bool pageDown = Pressed(keys, SDL_SCANCODE_PAGEDOWN);
    const bool back = Pressed(keys, SDL_SCANCODE_UP);
    const bool forward = Pressed(keys, SDL_SCANCODE_DOWN);
    if (toggle) {
        LogConsole::ToggleWindow();
        return;
    }
    if (!LogConsole::IsWindowShown())
        return;
    // The Escape that closes the window is the window's own: the game gets its keys back from the
    // next frame on, or that press would also reach the pause it is bound to.
    if (std::exchange(closing_, false)) {
        LogConsole::HideWindow();
        return;
    }
    if (close) {
        closing_ = true;
        return;
    }
    // One row of the old page stays in view: with 20 visible rows a page moves by 19. The offset
    // may leave its range here, as Refresh clamps it.
    const int page = std::max(1, VisibleRows() - 1);
    if (pageUp)
        scroll_ += page;
    if (pageDown)
        scroll_ -= page;
    if (const float wheel = Input::mouseScrollDelta().y; wheel != 0)
        scroll_ += int(std::lround(wheel * 3));
    if (InputField* line = field.Get()) {
        std::optional<std::string> recalled;
        if (back)
            recalled = LogConsole::History().Previous();
        else if (forward)
            recalled = LogConsole::History().Next();
        if (recalled)
            line->SetText(*recalled);
    }
    Refresh(false);
}

// Takes 48 off the panel's height: 10 above the rows, 28 for the field and 10 for the gaps around
// it. A missing panel or rect counts as height 0, which clamps to one row.
int ConsoleWindow::VisibleRows() const {
    const GameObject* shown = panel.Get();
    const auto* rect = shown ? shown->GetComponent<RectTransform>() : nullptr;
    const float height = rect ? rect->size().y : 0;
    return std::clamp(int((height - 2 * kMargin - kFieldHeight) / kRowHeight), 1, kMaxRows);
}

// Rebuilds the rows only on a new buffer version, a changed scroll or `force`. The scroll counts
// rows up from the newest, so 0 shows the end of the log.
void ConsoleWindow::Refresh(bool force) {
    const uint64_t version = LogConsole::Buffer().version();
    if (!force && version == seenVersion_ && scroll_ == seenScroll_)
        return;
    // A message of several lines takes a row for each.
    std::vector<std::pair<LogLevel, std::string>> lines;
    for (const ConsoleLog::Line& entry : LogConsole::Buffer().Lines()) {
        size_t start = 0;
        while (true) {
            const size_t end = entry.message.find('\n', start);
            // Without a further newline `end` is npos and substr stops at the message's end; an
            // empty message still gives one blank row.
            lines.emplace_back(entry.level, entry.message.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    const int visible = VisibleRows();
    const int total = int(lines.size());
    scroll_ = std::clamp(scroll_, 0, std::max(0, total - visible));
    seenVersion_ = version;
    seenScroll_ = scroll_;
    totalRows_ = total;
    // With 100 rows, 20 visible and a scroll of 5, `last` is 95 and `first` 75, so rows 75 to 94
    // show. With 3 rows in all, `first` is 0 and the labels after the third are switched off.
    const int last = total - scroll_;
    const int first = std::max(0, last - visible);
    for (int i = 0; i < int(rows.size()); ++i) {
        Text* row = rows[size_t(i)].Get();
        if (!row)
            continue;
        const int at = first + i;
        const bool used = i < visible && at < last;
        row->gameObject()->SetActive(used);
        if (used) {
            row->text = lines[size_t(at)].second;
            row->color = ColorOf(lines[size_t(at)].first);
        }
    }
}

// Top to bottom; empty while the panel is hidden, since activeInHierarchy also depends on the
// parents.
std::vector<std::string> ConsoleWindow::ShownRows() const {
    std::vector<std::string> shown;
    for (const Ref<Text>& row : rows)
        if (const Text* text = row.Get(); text && text->gameObject()->activeInHierarchy())
            shown.push_back(text->text);
    return shown;
}

} // namespace engine::ui
