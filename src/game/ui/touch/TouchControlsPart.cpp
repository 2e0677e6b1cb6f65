/*
 * Builds the touch controls under a scene's canvas and wires the same objects to three users: the
 * handler that shows or hides them, the mirror that changes their faces, and the loader behind the
 * layout editor. Register adds a callback to the level scenes, which calls Build and then links
 * the result to the input manager and the settings panels. Build makes the controls first, because
 * the later steps copy their pointers. The handler and loader objects stay inactive while their
 * fields are filled and are activated last.
 */
#include "game/ui/touch/TouchControlsPart.h"

#include "Drumel.Common/GameLauncher.h"

#include "game/characters/ZuriInputManager.h"
#include "game/flow/level/LevelScene.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/touch/FakeTouchButtons.h"
#include "game/ui/touch/MainGameTouchButtonsLoader.h"
#include "game/ui/touch/TouchButtonControlNode.h"
#include "game/ui/touch/TouchControllerHandler.h"

#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/RoundedImage.h"

#include <cmath>

using namespace engine;
using namespace engine::ui;
using namespace MenuBuilder;

namespace TouchControlsPart {
namespace {

// A soft disc: the face of every on-screen control, lighter when pressed.
std::shared_ptr<Sprite> Disc(float alpha) {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances run from pixel centres, hence the half, so the disc is symmetric about the
            // texture's middle. Dividing by the radius of 32 makes d equal 1 at the rim; a corner
            // pixel gets about 1.39 and stays transparent.
            const float dx = float(x) + 0.5f - kSize / 2.0f, dy = float(y) + 0.5f - kSize / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kSize / 2.0f);
            // The outer 8% of the radius fades linearly to zero, which smooths the edge. With
            // alpha 0.35, d = 0.96 gives 0.35 * 0.04 / 0.08 = 0.175, stored as 45.
            const float a = d > 1 ? 0 : d > 0.92f ? alpha * (1 - d) / 0.08f : alpha;
            texture->SetPixel(x, y, Color32(255, 255, 255, uint8_t(std::lround(a * 255))));
        }
    return Sprite::Create(texture, Rect(0, 0, kSize, kSize));
}

// Constructing a Looks draws both discs through the member initializers, so one instance is shared
// by all the controls instead of drawing a texture for each.
struct Looks {
    std::shared_ptr<Sprite> face = Disc(0.35f);
    std::shared_ptr<Sprite> pressed = Disc(0.7f);
};

// Adds the minus and plus buttons that belong to one control and hands them to its node. The row
// is returned still inactive; nothing in this function shows it.
GameObject* SizeControl(GameObject* control, TouchButtonControlNode* node, float side) {
    GameObject* sizes = Node(control, "Size Control");
    // Configured before it wakes.
    sizes->SetActive(false);
    // The row is a child of the control, so it moves along with it. The 34 is half the row's
    // height (26) plus a gap of 8: a control of side 150 gets an offset of 75 + 34 = 109.
    Place(sizes, {0.5f, 0.5f}, {0, side / 2 + 34}, {140, 52});
    auto* sizeControl = sizes->AddComponent<TouchButtonSizeControl>();
    // The corner radius of 26 is half the side of 52, which makes the square a circle. Centres at
    // -40 and 40 leave 28 units between the two buttons.
    auto button = [&](const char* name, const char* label, float x) {
        GameObject* object = Node(sizes, name);
        Place(object, {0.5f, 0.5f}, {x, 0}, {52, 52});
        auto* image = object->AddComponent<RoundedImage>();
        image->cornerRadius = 26;
        image->color = kAccent;
        Label(object, "Text", {0, 0}, {52, 52}, TextAnchor::MiddleCenter, 30)->text = label;
        return object->AddComponent<Button>();
    };
    sizeControl->minusButton = button("Minus", "-", -40);
    sizeControl->addButton = button("Add", "+", 40);
    node->sizeControl = sizeControl;
    return sizes;
}

// Plain pointers into the scene's objects, passed around during Build; the struct owns neither of
// them.
struct Control {
    GameObject* object;
    Image* image;
};

// The common base of the joystick and the buttons: a disc with an optional caption and an editing
// node. It binds no input; the caller adds the stick or button component. An empty caption creates
// no label at all. The caption box is 1.6 times the side, so longer words may run past the disc.
Control ControlDisc(GameObject* layer, const Looks& looks, const char* name, const char* caption,
                    Vector2 anchor, Vector2 position, float side) {
    GameObject* object = Node(layer, name);
    Place(object, anchor, position, {side, side});
    auto* image = object->AddComponent<Image>();
    image->sprite = looks.face;
    if (caption && *caption)
        Term(Label(object, "Caption", {0, 0}, {side * 1.6f, 40}, TextAnchor::MiddleCenter, 18), caption);
    auto* node = object->AddComponent<TouchButtonControlNode>();
    node->controlNode = object;
    SizeControl(object, node, side);
    return {object, image};
}

// The element number ties the disc to the input it sends and must be one of the Element values in
// the header, which the touch maps refer to.
Control ButtonControl(GameObject* layer, const Looks& looks, const char* name, const char* caption,
                      Vector2 anchor, Vector2 position, int element, float side = 150) {
    Control control = ControlDisc(layer, looks, name, caption, anchor, position, side);
    control.object->AddComponent<OnScreenButton>()->buttonIndex = element;
    return control;
}

// The x offset counts from the panel's centre. The cat and toast buttons reuse the offsets of
// their scheme marks, which are slightly larger (160 by 58 against 150 by 50) and so show as a
// border around them.
Button* PanelButton(GameObject* panel, const char* name, const char* term, float x) {
    GameObject* object = Node(panel, name);
    Place(object, {0.5f, 0.5f}, {x, -30}, {150, 50});
    auto* image = object->AddComponent<RoundedImage>();
    image->cornerRadius = 12;
    image->color = kRow;
    Term(Label(object, "Text", {0, 0}, {150, 50}, TextAnchor::MiddleCenter, 20), term);
    return object->AddComponent<Button>();
}

// Binds a button to a loader method without arguments. The callback keeps a Ref and looks the
// loader up at each press, so a press after the loader is gone does nothing.
template <class F>
void OnPress(Button* button, MainGameTouchButtonsLoader* loader, F call) {
    Ref<MainGameTouchButtonsLoader> self(loader);
    button->onClick.Add([self, call] {
        if (MainGameTouchButtonsLoader* l = self.Get())
            (l->*call)();
    });
}

} // namespace

// Expects a live canvas; Register tests for null before calling. The places of the nine controls
// listed in TouchLayout::kControls are repeated here as literals, so a change to a default has to
// be made in both.
Built Build(GameObject* canvas) {
    // Drawn at the first call and kept for the later ones, so scenes built afterwards reuse the
    // same two sprites.
    static const Looks looks;
    Built built;
    GameObject* layer = Node(canvas, "Touch Controls");
    Stretch(layer);
    // Under every menu and notice of the scene's canvas.
    layer->transform()->SetAsFirstSibling();

    // The joystick sits from the bottom-left corner, the buttons from the bottom-right and the
    // slow-motion button from the top-right: the stored places are relative to these anchors.
    Control joystick = ControlDisc(layer, looks, "Touch Joystick", "", {0, 0}, {275.14f, 260}, 260);
    // The joystick drives two axes rather than one button element, which is why it comes from
    // ControlDisc and not ButtonControl.
    auto* stick = joystick.object->AddComponent<OnScreenStick>();
    stick->horizontalAxis = 0;
    stick->verticalAxis = 1;
    stick->movementRange = 110;
    GameObject* knob = Node(joystick.object, "Handle");
    Place(knob, {0.5f, 0.5f}, {0, 0}, {110, 110});
    // The knob takes the brighter disc so that it stands out against the joystick's fainter base.
    knob->AddComponent<Image>()->sprite = looks.pressed;
    stick->handle = knob->GetComponent<RectTransform>();

    Control jump =
        ButtonControl(layer, looks, "Jump", "game settings/kb zuri jump", {1, 0}, {-187, 198.3f}, kJump);
    Control detach = ButtonControl(layer, looks, "Dissassemble", "game settings/kb toast split", {1, 0},
                                   {-418.5f, 198.3f}, kDisassemble);
    // Eject shares its place and its element with the detach button, so a press on either sends
    // the same input. They are separate objects so that each can be shown, and its layout stored,
    // on its own.
    Control eject = ButtonControl(layer, looks, "Eject", "game settings/kb toast split", {1, 0},
                                  {-418.5f, 198.3f}, kDisassemble);
    Control toastLeft = ButtonControl(layer, looks, "Toast Jump Left", "game settings/kb toast jump left",
                                      {1, 0}, {-442, 198}, kToastJumpLeft);
    Control toastRight = ButtonControl(layer, looks, "Toast Jump Right", "game settings/kb toast jump right",
                                       {1, 0}, {-160.6f, 198}, kToastJumpRight);
    Control swap = ButtonControl(layer, looks, "Swap", "game settings/kb zizeri use skill", {1, 0},
                                 {-185.6f, 429}, kSwap);
    Control interact = ButtonControl(layer, looks, "Interact", "game settings/mobile custom interact", {1, 0},
                                     {-418, 429}, kInteract);
    // Anchored to the top-right corner, so both offsets are negative to bring it inside the
    // screen.
    Control slowMotion = ButtonControl(layer, looks, "Slow Motion", "game settings/kb slow motion toggle",
                                       {1, 1}, {-134.35f, -115.51f}, kSlowMotion, 110);
    // Meow, menu and restart have no entry in TouchLayout::kControls, so the places given here
    // have no default to match there.
    Control meow = ButtonControl(layer, looks, "Meow", "", {0, 0}, {560, 120}, kMeow, 100);
    Control menu = ButtonControl(layer, looks, "Menu", "", {0, 1}, {90, -80}, kMenu, 90);
    Control restart = ButtonControl(layer, looks, "Restart", "", {1, 1}, {-260, -80}, kPlayerReset, 90);
    // The handler holds restart as a Selectable, which this Button supplies; the on-screen button
    // alone only sends the input.
    restart.object->AddComponent<Button>();
    // An invisible surface over the whole layer that sends the same element as the jump disc. As
    // the layer's first child it lies beneath the other controls, which keep their own touches.
    GameObject* fullScreen = Node(layer, "Full Screen Jump");
    Stretch(fullScreen);
    fullScreen->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    fullScreen->AddComponent<OnScreenButton>()->buttonIndex = kJump;
    fullScreen->SetActive(false);
    fullScreen->transform()->SetAsFirstSibling();

    // The mirror needs the input manager as well, but Build does not know it; Register fills that
    // field afterwards.
    auto* mirror = layer->AddComponent<FakeTouchButtons>();
    auto face = [&](FakeTouchButtons::Face& f, const Control& c) {
        f.image = c.image;
        f.pressedSprite = looks.pressed;
    };
    face(mirror->disassembleButton, detach);
    face(mirror->jumpButton, jump);
    face(mirror->ejectButton, eject);
    face(mirror->swapButton, swap);
    face(mirror->toastJumpLButton, toastLeft);
    face(mirror->toastJumpRButton, toastRight);
    face(mirror->interactButton, interact);

    // Placed beside the layer and not inside it: the handler has to keep running while the layer
    // it switches is inactive.
    GameObject* handlerObject = Node(canvas, "Touch Controller Handler");
    // The handler and the loader wake once they are configured.
    handlerObject->SetActive(false);
    auto* handler = handlerObject->AddComponent<TouchControllerHandler>();
    handler->touchControllerGO = layer;
    handler->joystickGO = joystick.object;
    handler->meowButtonGO = meow.object;
    handler->zuriJumpButtonGO = jump.object;
    handler->toastJumpLButtonGO = toastLeft.object;
    handler->toastJumpRButtonGO = toastRight.object;
    handler->detatchButtonGO = detach.object;
    handler->ejectButtonGO = eject.object;
    handler->swapButtonGO = swap.object;
    handler->interactButtonGO = interact.object;
    handler->menuButtonGO = menu.object;
    handler->fullScreenJumpButtonGO = fullScreen;
    handler->restartButton = restart.object->GetComponent<Button>();
    // The slow-motion button reuses the two disc looks as its on and off pictures, so the handler
    // needs the image here and not the object.
    handler->slowMotionButton = slowMotion.image;
    handler->slowMotionOnSprite = looks.pressed;
    handler->slowMotionOffSprite = looks.face;
    // Until the first scheme arrives the toast's and the slot's buttons are not offered.
    for (GameObject* object : {eject.object, swap.object, toastLeft.object, toastRight.object})
        object->SetActive(false);

    // A sibling of the layer for the same reason as the handler: hiding the controls must not
    // switch the loader off.
    GameObject* editor = Node(canvas, "Touch Layout Editor");
    editor->SetActive(false);
    Stretch(editor);
    auto* loader = editor->AddComponent<MainGameTouchButtonsLoader>();
    GameObject* panel = Node(editor, "Control Panel");
    Place(panel, {0.5f, 1}, {0, -80}, {860, 130});
    panel->AddComponent<Image>()->color = kPanel;
    Text* name = Label(panel, "Button Name", {0, 30}, {840, 40}, TextAnchor::MiddleCenter, 24);
    name->text.clear();
    GameObject* catMark = Node(panel, "Cat Scheme");
    Place(catMark, {0.5f, 0.5f}, {-250, -30}, {160, 58});
    auto* catImage = catMark->AddComponent<Image>();
    GameObject* toastMark = Node(panel, "Toast Scheme");
    Place(toastMark, {0.5f, 0.5f}, {-85, -30}, {160, 58});
    auto* toastImage = toastMark->AddComponent<Image>();
    OnPress(PanelButton(panel, "Cat", "touch editor/cat", -250), loader,
            &MainGameTouchButtonsLoader::SwitchSchemeZURI);
    OnPress(PanelButton(panel, "Toast", "touch editor/toast", -85), loader,
            &MainGameTouchButtonsLoader::SwitchSchemeToast);
    OnPress(PanelButton(panel, "Save", "touch editor/save", 85), loader, &MainGameTouchButtonsLoader::Save);
    OnPress(PanelButton(panel, "Restore", "touch editor/restore", 250), loader,
            &MainGameTouchButtonsLoader::TryRestore);
    OnPress(PanelButton(panel, "Exit", "touch editor/exit", 400), loader,
            &MainGameTouchButtonsLoader::TryExit);
    // Hidden on its own, so that activating the editor object below wakes the loader without
    // opening the panel.
    panel->SetActive(false);

    // These are the same objects the handler received, so a place or size the loader sets applies
    // to the control used in play.
    loader->touchJoystick = joystick.object;
    loader->jumpButton = jump.object;
    loader->disassembleButton = detach.object;
    loader->ejectButton = eject.object;
    loader->toastJumpLButton = toastLeft.object;
    loader->toastJumpRButton = toastRight.object;
    loader->swapButton = swap.object;
    loader->interactButton = interact.object;
    loader->slowMotionButton = slowMotion.object;
    loader->meowButton = meow.object;
    loader->menuButton = menu.object;
    loader->controlPanel = panel;
    loader->buttonNameNotificationLabel = name;
    loader->zuriSchemeImage = catImage;
    loader->toastSchemeImage = toastImage;
    loader->confirmDialog = Dialog(canvas);
    loader->resetPresetStyle =
        Style("Touch Layout Restore", "touch editor/restore confirm", "main menu/yes", "main menu/no");
    loader->exitUnsavedPresetStyle =
        Style("Touch Layout Unsaved", "touch editor/unsaved confirm", "main menu/yes", "main menu/no");

    // The layer is hidden before the handler wakes, so the handler starts from a hidden layer and
    // decides when to show it. Moving either activation above the assignments would wake a
    // component with empty fields.
    layer->SetActive(false);
    handlerObject->SetActive(true);
    editor->SetActive(true);
    built.handler = handler;
    built.loader = loader;
    return built;
}

// Call it before the level scenes that should have the controls are built; the callback then runs
// with each scene's own context.
void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        GameObject* canvas = context.canvas.Get();
        // The title's backdrop is played by nobody: controls there would only lie over the title's
        // entries and take their taps.
        if (!canvas || (context.source && context.source->name == GameLauncher::LEVEL_OPEN_SCENE))
            return;
        Built built = Build(canvas);
        // The search includes inactive objects because Build has just left the layer, which
        // carries the mirror, inactive. Without an input manager the mirror's field stays unset.
        if (ZuriInputManager* input = context.input.Get())
            for (FakeTouchButtons* mirror : canvas->GetComponentsInChildren<FakeTouchButtons>(true))
                mirror->zuriInputManager = input;
        // The pause menu's settings screen opens the layout editor.
        for (MainSettingPanel* settings : canvas->GetComponentsInChildren<MainSettingPanel>(true))
            settings->mainGameTouchButtonsLoader = built.loader;
    });
}

} // namespace TouchControlsPart
