/*
 * Builds the hub's windows in code when its level scene is made and connects them to the flow
 * components that run them. Register adds one callback to the level scene; it checks that the
 * scene belongs to the hub and then calls the builders in turn. A builder creates its flow on an
 * object of its own, lays out nodes under the canvas, stores references, positions and button
 * handlers in the flow's public fields, and leaves the visible nodes inactive. Nothing here opens
 * a window; that is left to the flows, which work with the references they got.
 */
#include "game/hub/HubWindowsPart.h"

#include "game/flow/level/LevelScene.h"
#include "game/hub/HubContentCheck.h"
#include "game/hub/WBMilkBottleFlow.h"
#include "game/hub/WBMiniGamesFlow.h"
#include "game/hub/WBSkinFlow.h"
#include "game/hub/WBSkinVendor.h"
#include "game/hub/WBSkinVendorFlow.h"
#include "game/hub/WBSkinViewCell.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/ui/settings/MenuBuilder.h"
#include "game/ui/touch/FakeButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <iterator>

using namespace MenuBuilder;

// The flow sits on an object beside the window, not on the window itself, so that it stays active
// and hears its opening event while the window is inactive.
WBSkinFlow* HubWindowsPart::BuildWardrobe(GameObject* canvas) {
    GameObject* root = GameObject::Create("Skin Flow", canvas->transform());
    auto* flow = root->AddComponent<WBSkinFlow>();
    GameObject* window = Node(canvas, "Skin Window");
    Place(window, {0.5f, 0.5f}, {1000, 0}, {520, 600});
    window->AddComponent<Image>()->color = kPanel;
    flow->windowTitle = Label(window, "Title", {0, 260}, {480, 50}, TextAnchor::MiddleCenter, 30);

    GameObject* view = Node(window, "Grid View");
    auto* viewRect = Place(view, {0.5f, 0.5f}, {0, -20}, {470, 480});
    view->AddComponent<engine::ui::RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Node(view, "Cells");
    // Anchor and pivot are both the top left corner, so a growing height extends the content
    // downwards and the first row keeps its place.
    auto* contentRect = Place(content, {0, 1}, {0, 0}, {470, 0});
    contentRect->pivot = {0, 1};
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    auto* grid = view->AddComponent<engine::ui::GridScroller>();
    grid->scrollRect = scroll;
    grid->cellTemplate = engine::Template::Load(WBSkinViewCell::kTemplatePath);
    // Three cells of 150 and two gaps of 10 make 470, the width of the view. The flow moves the
    // selection by the same constant for a step up or down, so the keys and the rows on screen
    // agree.
    grid->cellsPerRow = WBSkinFlow::CellPerRow;
    grid->cellSize = {150, 150};
    grid->spacing = {10, 10};
    flow->gridScroller = grid;

    // Beside the window, on the side away from the character.
    GameObject* desc = Node(window, "Skin Description");
    // The description is a child of the window and slides along with it. With the window's centre
    // at x = 330, an offset of -600 puts the description's centre at -270 on the canvas.
    Place(desc, {0.5f, 0.5f}, {-600, -200}, {480, 120});
    desc->AddComponent<Image>()->color = kPanel;
    flow->descLabel = Label(desc, "Description", {0, 0}, {460, 100}, TextAnchor::MiddleCenter, 22);
    flow->descNodeTF = desc->GetComponent<RectTransform>();

    flow->skinWindowsTF = window->GetComponent<RectTransform>();
    // The cat's window comes in from the right, the toast's from the left; the description sits on
    // the other side, and the camera looks past the window at the character.
    flow->skinWindowsAnchorR = {330, 0};
    // The start positions serve the close as well: the window leaves to the side it came from.
    flow->skinWindowsAnchorRStart = {1000, 0};
    flow->skinWindowsAnchorL = {-330, 0};
    flow->skinWindowsAnchorLStart = {-1000, 0};
    flow->descAnchorL = {-600, -200};
    flow->descAnchorR = {600, -200};
    // The first offset goes with the cat's window on the right and the second with the toast's on
    // the left, so the letters are the reverse of those in the window's anchors.
    flow->pixelCamOffsetL = {2.5f, 0, 0};
    flow->pixelCamOffsetR = {-2.5f, 0, 0};
    window->SetActive(false);
    return flow;
}

namespace {

// The row of signs and the close button are separate nodes under the canvas, each inactive at
// first and each handed to the flow by reference.
WBSkinVendorFlow* BuildVendor(GameObject* canvas) {
    auto* vendor =
        GameObject::Create("Skin Vendor Flow", canvas->transform())->AddComponent<WBSkinVendorFlow>();
    vendor->gameObject()->AddComponent<WBSkinVendor>();
    GameObject* row = Node(canvas, "Vendor Signs");
    // Room for twelve slots of 64 units, 768 in all.
    Place(row, {0.5f, 0}, {0, 70}, {12 * 64.0f, 64});
    for (int i = 0; i < WBSkinVendorFlow::TotalCount; ++i) {
        GameObject* slot = Node(row, "Sign");
        // A sign's centre lies half a slot in from the left, plus one slot for each sign before
        // it: 32, 96, 160 and so on. At 56 wide it leaves 4 units free on either side.
        Place(slot, {0, 0.5f}, {32 + 64.0f * static_cast<float>(i), 0}, {56, 56});
        auto* image = slot->AddComponent<Image>();
        // The signs let clicks and taps through to whatever lies beneath them.
        image->raycastTarget = false;
        Label(slot, "Glyph", {0, 0}, {56, 56}, TextAnchor::MiddleCenter, 34)->color = kPanel;
        // At scale zero a sign stays invisible even when the row is activated, until it is scaled
        // up.
        slot->transform()->SetLocalScale(engine::Vector3::zero());
        vendor->images.emplace_back(image);
    }
    row->SetActive(false);
    vendor->signNode = row;
    SEButton* close = Entry(canvas, "Vendor Close", "main menu/vendor leave", {0, 0}, {160, 48});
    // This second placement ties the button to the canvas's top right corner, 100 units in and 50
    // down, whatever the canvas's size.
    Place(close->gameObject(), {1, 1}, {-100, -50}, {160, 48});
    OnClick(close, vendor, &WBSkinVendorFlow::Hide);
    close->gameObject()->SetActive(false);
    vendor->skinVendorCloseButton = close->gameObject();
    vendor->pixelCamOffsetL = {0, 1.5f, 0};
    return vendor;
}

WBMiniGamesFlow* BuildCabinet(GameObject* canvas) {
    auto* cabinet =
        GameObject::Create("Mini Games Flow", canvas->transform())->AddComponent<WBMiniGamesFlow>();
    GameObject* shade = Node(canvas, "Mini Games Background");
    Stretch(shade);
    shade->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    // The group's alpha multiplies the image's own 0.6, so a fade from 0 to 1 darkens the hub by
    // 60 percent at most.
    cabinet->blackBG = shade->AddComponent<engine::ui::CanvasGroup>();
    shade->SetActive(false);
    GameObject* window = Node(canvas, "Mini Games Window");
    Place(window, {0.5f, 0.5f}, {0, 0}, {900, 420});
    window->AddComponent<Image>()->color = kPanel;
    Term(Label(window, "Title", {0, 170}, {860, 50}, TextAnchor::MiddleCenter, 30),
         "main menu/mini games title");
    GameObject* pictures = Node(window, "Pictures");
    Place(pictures, {0.5f, 0.5f}, {0, -10}, {840, 240});
    // The slots stand 280 apart, which is also the distance of the row's side anchors from its
    // centre below. The two have to stay equal for a slide to cover exactly one slot.
    const float offsets[3] = {-280, 0, 280};
    for (size_t i = 0; i < 3; ++i) {
        GameObject* slot = Node(pictures, "Picture");
        Place(slot, {0.5f, 0.5f}, {offsets[i], 0}, i == 1 ? Vector2{240, 240} : Vector2{180, 180});
        cabinet->miniGamesImages[i] = slot->AddComponent<Image>();
        Text* title = Label(slot, "Title", {0, 0}, i == 1 ? Vector2{230, 230} : Vector2{170, 170},
                            TextAnchor::MiddleCenter, i == 1 ? 30 : 22);
        title->color = kPanel;
        cabinet->miniGamesLabels[i] = title;
    }
    cabinet->imageRootTF = pictures->GetComponent<RectTransform>();
    // The centre anchor repeats the position given to the pictures' node. A step to the next game
    // puts the row at x = 280 and slides it back to 0, so the new current picture starts where it
    // stood as a neighbour.
    cabinet->imageAnchorC = {0, -10};
    cabinet->imageAnchorL = {-280, -10};
    cabinet->imageAnchorR = {280, -10};
    cabinet->mainWindowsTF = window->GetComponent<RectTransform>();
    // The keys press these buttons for show; a click or a tap on one does what its key does.
    const auto fake = [&](const char* name, const char* term, Vector2 at, void (WBMiniGamesFlow::*call)()) {
        SEButton* button = Entry(window, name, term, at, {140, 44});
        OnClick(button, cabinet, call);
        auto* press = button->gameObject()->AddComponent<FakeButton>();
        press->button = button->gameObject()->GetComponent<engine::ui::Button>();
        return press;
    };
    cabinet->leftButton = fake("Last", "main menu/mini games last", {-340, -170}, &WBMiniGamesFlow::Last);
    cabinet->rightButton = fake("Next", "main menu/mini games next", {340, -170}, &WBMiniGamesFlow::Next);
    cabinet->enterButton = fake("Enter", "main menu/mini games enter", {0, -170}, &WBMiniGamesFlow::Enter);
    // A picture (a colour) per game of the cabinet's list, in its order.
    static const Color kPictures[] = {Color(0.95f, 0.55f, 0.3f, 1), Color(0.45f, 0.75f, 0.95f, 1),
                                      Color(0.5f, 0.85f, 0.45f, 1), Color(0.95f, 0.8f, 0.4f, 1),
                                      Color(0.8f, 0.5f, 0.9f, 1)};
    // Scenes, titles and pictures are matched by index: entry i of each list belongs to the same
    // game, so their order must not be changed separately.
    cabinet->miniGamesScenes = HubContentCheck::MiniGameScenes();
    cabinet->miniGamesTitles = HubContentCheck::MiniGameTitles();
    // Every scene gets a colour, starting again from the first when they run out: the sixth game
    // has the colour of the first. The picture list is thus as long as the scene list and does not
    // shorten the offer.
    for (size_t i = 0; i < cabinet->miniGamesScenes.size(); ++i)
        cabinet->miniGamesSprites.push_back(kPictures[i % std::size(kPictures)]);
    window->SetActive(false);
    return cabinet;
}

} // namespace

namespace HubWindowsPart {

void Register() {
    // Registered ahead of the part, because BuildWardrobe loads this template by its path.
    WBSkinViewCell::RegisterTemplate();
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        // The flow's actual type decides, so the callback does nothing in a level scene that is
        // not the hub or has no canvas.
        GameObject* canvas = context.canvas.Get();
        if (!canvas || !dynamic_cast<WorldBaseGameFlow*>(context.containerFlow.Get()))
            return;
        BuildWardrobe(canvas);
        BuildVendor(canvas);
        BuildCabinet(canvas);
        // Made outside the canvas, as this flow has no window and works on objects of the scene.
        GameObject::Create("Milk Bottle Flow")->AddComponent<WBMilkBottleFlow>();
    });
}

} // namespace HubWindowsPart
