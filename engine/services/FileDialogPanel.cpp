/*
 * Builds the dialog as a tree of game objects and waits frame by frame until its view holds an
 * answer. The view's Update turns fresh key presses into edits of the path, and Return, the button
 * or Escape store the answer. That stored answer is the one signal between the view and the
 * waiting coroutine. Show copies it out before it destroys the tree.
 */
#include "engine/services/FileDialogPanel.h"

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL_scancode.h>

namespace engine::services {

namespace {

ui::RectTransform* Box(GameObject* object, Vector2 size, Vector2 position) {
    auto* rect = object->AddComponent<ui::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return rect;
}

GameObject* Child(GameObject* parent, const char* name, Vector2 size, Vector2 position) {
    GameObject* object = GameObject::Create(name, parent->transform());
    Box(object, size, position);
    return object;
}

ui::Text* Label(GameObject* object, const std::string& text, float fontSize, TextAnchor alignment) {
    auto* label = object->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    // Titles and typed paths must appear as they are, so a "<" in them is not to be read as the
    // start of a tag.
    label->richText = false;
    label->enableWordWrapping = false;
    label->raycastTarget = false;
    return label;
}

// Puts a slash between the two only when both are given: "saves" and "slot.txt" make
// "saves/slot.txt", while either one alone is used unchanged.
std::string InitialPath(const FileDialogRequest& request) {
    if (request.initialFilename.empty())
        return request.initialPath;
    if (request.initialPath.empty())
        return request.initialFilename;
    return request.initialPath + "/" + request.initialFilename;
}

} // namespace

Task<FileDialogResult> FileDialogPanel::Show(FileDialogRequest request) {
    GameObject* root = GameObject::Create("File Dialog");
    auto* rootRect = root->AddComponent<ui::RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    // Above every other canvas: the dialog is modal.
    root->AddComponent<ui::Canvas>()->sortingOrder = 32000;
    auto* shade = root->AddComponent<ui::Image>();
    shade->color = Color(0, 0, 0, 0.6f);

    GameObject* panel = Child(root, "Panel", {760, 220}, {0, 0});
    panel->AddComponent<ui::Image>()->color = Color(0.16f, 0.17f, 0.2f, 1);
    Label(Child(panel, "Title", {720, 48}, {0, 70}), request.title, 32, TextAnchor::MiddleCenter);
    GameObject* field = Child(panel, "Path Field", {720, 44}, {0, 10});
    field->AddComponent<ui::Image>()->color = Color(0.08f, 0.08f, 0.1f, 1);
    auto* view = root->AddComponent<FileDialogPanelView>();
    view->pathLabel = Label(Child(field, "Path", {700, 40}, {0, 0}), "", 24, TextAnchor::MiddleLeft);
    // Called once pathLabel is set, as the Refresh inside writes the starting path into that
    // label.
    view->SetPath(InitialPath(request));
    GameObject* button = Child(panel, "Button", {200, 48}, {0, -70});
    button->AddComponent<ui::Image>()->color = Color(0.25f, 0.5f, 0.85f, 1);
    button->AddComponent<FileDialogButton>()->view = view;
    Label(Child(button, "Text", {200, 48}, {0, 0}), request.loadButtonText, 28, TextAnchor::MiddleCenter);

    // The scene may destroy these objects during any of the awaits below, so they are held by Ref,
    // whose Get is asked again after each frame, and not by plain pointers.
    const Ref<FileDialogPanelView> watched(view);
    const Ref<GameObject> owner(root);
    // A panel taken away with its scene answers as a cancel.
    while (watched.Get() && !watched.Get()->answer)
        co_await NextFrame();
    FileDialogResult result;
    // Copied while the view still exists. If it has gone, the result keeps its defaults, which
    // read as a cancel.
    if (FileDialogPanelView* done = watched.Get())
        result = *done->answer;
    if (GameObject* object = owner.Get())
        Destroy(object);
    co_return result;
}

void FileDialogPanelView::SetPath(std::string text) {
    path = std::move(text);
    Refresh();
}

// The path goes out exactly as typed, as a list of one with success set; nothing here checks that
// it exists.
void FileDialogPanelView::Confirm() {
    if (!path.empty())
        answer = FileDialogResult{true, {path}};
}

void FileDialogPanelView::Refresh() {
    // Without a label the path is still stored, just not shown.
    if (pathLabel)
        pathLabel->text = path;
}

// Relies on SDL numbering the letter keys in alphabetical order: SDL_SCANCODE_C is two past
// SDL_SCANCODE_A and gives 'c', or 'C' with shift.
char FileDialogPanelView::CharacterOf(int scancode, bool shift) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return char((shift ? 'A' : 'a') + (scancode - SDL_SCANCODE_A));
    // The digit row is numbered 1 to 9 and then 0, so the tables end with the 0 key: offset 9
    // gives '0', or ')' with shift.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        static constexpr char kDigits[] = "1234567890";
        static constexpr char kShifted[] = "!@#$%^&*()";
        return (shift ? kShifted : kDigits)[scancode - SDL_SCANCODE_1];
    }
    switch (scancode) {
    case SDL_SCANCODE_SPACE:
        return ' ';
    case SDL_SCANCODE_MINUS:
        return shift ? '_' : '-';
    case SDL_SCANCODE_EQUALS:
        return shift ? '+' : '=';
    case SDL_SCANCODE_LEFTBRACKET:
        return shift ? '{' : '[';
    case SDL_SCANCODE_RIGHTBRACKET:
        return shift ? '}' : ']';
    case SDL_SCANCODE_SEMICOLON:
        return shift ? ':' : ';';
    case SDL_SCANCODE_APOSTROPHE:
        return shift ? '"' : '\'';
    case SDL_SCANCODE_COMMA:
        return shift ? '<' : ',';
    case SDL_SCANCODE_PERIOD:
        return shift ? '>' : '.';
    case SDL_SCANCODE_SLASH:
        return shift ? '?' : '/';
    case SDL_SCANCODE_BACKSLASH:
        return shift ? '|' : '\\';
    default:
        return 0;
    }
}

// Without this snapshot, a Return still held from opening the dialog would look like a new press
// in the first Update and confirm the initial path at once.
void FileDialogPanelView::Awake() {
    if (input::InputMapping* mapping = input::InputMapping::TryGet())
        for (int scancode = 0; scancode < int(held_.size()); ++scancode)
            held_[size_t(scancode)] = mapping->keyboard().GetButton(scancode);
}

void FileDialogPanelView::Update() {
    input::InputMapping* mapping = input::InputMapping::TryGet();
    // Once an answer is stored, further keys are ignored, so typing cannot change it before Show
    // picks it up.
    if (!mapping || answer)
        return;
    const input::Controller& keys = mapping->keyboard();
    const bool shift = keys.GetButton(SDL_SCANCODE_LSHIFT) || keys.GetButton(SDL_SCANCODE_RSHIFT);
    bool changed = false;
    // Keys are read by their state, so a press is taken once, in the frame it is first seen.
    for (int scancode = 0; scancode < int(held_.size()); ++scancode) {
        // Keys pressed within one frame are taken in scancode order, not in the order they were
        // struck: B and A together append "ab".
        const bool down = keys.GetButton(scancode);
        const bool pressed = down && !held_[size_t(scancode)];
        // Stored for keys that type nothing as well. A held key does not repeat; it has to be seen
        // released before it counts again.
        held_[size_t(scancode)] = down;
        if (!pressed)
            continue;
        if (scancode == SDL_SCANCODE_ESCAPE) {
            Cancel();
            return;
        }
        if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) {
            Confirm();
            // Confirm gives no answer for an empty path; the loop then goes on and the frame's
            // remaining keys still count.
            if (answer)
                return;
        } else if (scancode == SDL_SCANCODE_BACKSPACE) {
            // Calling pop_back on an empty string is undefined, hence the check.
            if (!path.empty()) {
                path.pop_back();
                changed = true;
            }
        } else if (const char c = CharacterOf(scancode, shift)) {
            path += c;
            changed = true;
        }
    }
    if (changed)
        Refresh();
}

void FileDialogButton::OnPointerClick(ui::PointerEventData&) {
    // The view may be gone by the time of the click, which then does nothing.
    if (FileDialogPanelView* panel = view.Get())
        panel->Confirm();
}

} // namespace engine::services
