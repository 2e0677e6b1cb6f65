/*
 * Builds the intro level's props from scene data and runs its scripted sequence. The registered
 * builder makes one root object, hangs the video, animation, dialog source, bottle, machine and
 * smoke under it, and hands them to the component as references. After that, control passes
 * through callbacks: start-up prepares the video, its prepared, end or error signal leads to the
 * intro coroutine, and trigger events plus the per-frame input check start the two breaking
 * sequences. Input is switched off and on by several of these steps, so each sequence that turns
 * it off must reach the step that turns it on again. Boolean flags keep the video end and both
 * breakages from running twice.
 */
#include "game/story/PfGameIntro.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/VideoPlayer.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/PositionGate.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFX.h"
#include "game/services/ZuriSoundManager.h"
#include "game/story/StoryComponents.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

namespace {

// Sent with GameEvent::KittyEmoji at the end of both breaking sequences.
constexpr int kKittyEmojiHappy = 6;
// The four scheme numbers travel as the argument of GameEvent::SetTouchControlScheme, so they must
// match what its receivers expect. The intro sends 0 when the video starts and 1 once the cat may
// move; trigger events send 2 and 4.
constexpr int kSchemeHideAll = 0;
constexpr int kSchemeKittyOnly = 1;
constexpr int kSchemeToastOnly = 2;
constexpr int kSchemeDisassemble = 4;
constexpr int kSmokeSpheres = 5;

// Makes a child of the root with a mesh and a shared material. The position is set through
// SetPosition, after the parent is given, while the scale is local to the root.
engine::SkinnedMeshRenderer* Mesh(engine::GameObject* root, const std::string& name, engine::Vector3 at,
                                  engine::Vector3 scale, const std::shared_ptr<engine::Material>& look) {
    engine::GameObject* object = engine::GameObject::Create(name, root->transform());
    object->transform()->SetPosition(at);
    object->transform()->SetLocalScale(scale);
    auto* mesh = object->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->SetSharedMaterial(look);
    // Behind the characters.
    mesh->sortingOrder = -10;
    return mesh;
}

// The props the level file does not hold: the video, the toast's room clip, the instruction source,
// the bottle and the machine with its parts, button, shaking parts and smoke.
void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    // Every field is read before anything is made, so that a bad one leaves nothing behind.
    const std::string clip = fields.Text("clip", PfGameIntro::kClip);
    // The points are cell coordinates, not prop centres; the place lambda below turns them into
    // positions. The second argument is the fallback for a level that names no cell.
    const engine::Vector2 bottleCell = fields.Point("bottle", {50, 45});
    const engine::Vector2 machineCell = fields.Point("machine", {59, 45});
    const float startIntroDelay = fields.Seconds("startIntroDelay", 1);
    // PlayIntro waits for this length before it wakes the level up, so it decides how long the
    // player stays without control. The last two arguments are its bounds.
    const float roomClipLength = fields.Number("roomClipLength", 3, 0.01f, 3600);
    // The time lists count seconds from the start of the room clip. An empty list schedules no
    // sound at all.
    const auto ticks = fields.SecondsList("toastTickSFXPlayTimes", {});
    const auto jumps = fields.SecondsList("toastJumpSFXPlayTimes", {});
    const auto lands = fields.SecondsList("toastLandOnWallSFXPlayTimes", {});
    const float slide = fields.Seconds("toastSlidePlayTimes", 4);
    const std::string jumpSound = fields.Text("toastJumpSFX", "");
    const std::string landSound = fields.Text("toastLandOnWallSFX", "");
    const std::string moveKey = fields.Text("kittyMoveIntstruction", "kitty move");
    const std::string machineKey = fields.Text("milkMachineIntstruction", "kitty move");

    engine::GameObject* root = StoryComponents::CreateRoot(context, "Game Intro");
    auto* intro = root->AddComponent<PfGameIntro>();
    intro->clip = clip;
    intro->startIntroDelay = startIntroDelay;
    intro->toastTickSFXPlayTimes = ticks;
    intro->toastJumpSFXPlayTimes = jumps;
    intro->toastLandOnWallSFXPlayTimes = lands;
    intro->toastSlidePlayTimes = slide;
    intro->toastJumpSFX = jumpSound;
    intro->toastLandOnWallSFX = landSound;
    intro->kittyMoveIntstruction = moveKey;
    intro->milkMachineIntstruction = machineKey;

    intro->videoPlayer = engine::GameObject::Create("Intro Video", root->transform())
                             ->AddComponent<engine::services::VideoPlayer>();
    auto* room =
        engine::GameObject::Create("Toast Room", root->transform())->AddComponent<engine::Animation>();
    // PlayIntro plays the clip and asks for its length by this same name, so both must use
    // kRoomClip.
    room->AddClip(PfGameIntro::kRoomClip, roomClipLength);
    intro->toastRoomAnimation = room;
    auto* prompt =
        engine::GameObject::Create("Intro Instruction", root->transform())->AddComponent<DialogSource>();
    // One source serves both instructions: its key is set to the move text in StartUp and swapped
    // for the machine text when the player first comes near the machine.
    prompt->type = DialogType::Instruction;
    intro->dialogSource = prompt;

    const auto milk = GadgetLook::PlainMaterial("Intro Milk", engine::Color(0.95f, 0.95f, 0.9f, 1));
    const auto metal = GadgetLook::PlainMaterial("Intro Milk Machine", engine::Color(0.55f, 0.6f, 0.7f, 1));
    const auto smoke = GadgetLook::PlainMaterial("Intro Smoke", engine::Color(0.85f, 0.85f, 0.85f, 0.8f));
    // A cell's centre, standing on the floor below it.
    const auto place = [](engine::Vector2 cell, float up) {
        return engine::Vector3{cell.x + 0.5f, cell.y + up, 1};
    };

    engine::SkinnedMeshRenderer* bottle =
        Mesh(root, "Milk Bottle", place(bottleCell, 0.5f), {0.7f, 1, 1}, milk);
    // BreakMilkAsync looks this outline up on the bottle's own object to switch it off, so it has
    // to sit there and not on a parent or child.
    auto* outline = bottle->gameObject()->AddComponent<engine::Outline>();
    outline->renderers.push_back(bottle);
    intro->milkBottleRenderer = bottle;

    engine::SkinnedMeshRenderer* machine =
        Mesh(root, "Milk Machine", place(machineCell, 1.25f), {2, 2.5f, 1}, metal);
    intro->milkMachine = machine;
    auto* shaking = machine->gameObject()->AddComponent<Vibrator>();
    // The body shakes along x and the parts below along y. All of them go into one list, so the
    // breakdown can start and cancel them together.
    shaking->_x = true;
    intro->vibrators.push_back(shaking);
    // Three parts in a row above the body: the x offsets are -0.6, 0 and 0.6, so with the default
    // cell they stand at x 58.9, 59.5 and 60.1. StartUp resets the shapes of at most three parts,
    // so a longer row needs that bound raised too.
    for (int i = 0; i < 3; ++i) {
        engine::SkinnedMeshRenderer* part =
            Mesh(root, fmt::format("Milk Machine Part {}", i),
                 place(machineCell, 2.9f) + engine::Vector3{-0.6f + 0.6f * i, 0, 0}, {0.45f, 0.6f, 1}, metal);
        auto* shake = part->gameObject()->AddComponent<Vibrator>();
        shake->_y = true;
        intro->vibrators.push_back(shake);
        intro->milkMachineParts.push_back(part);
    }
    engine::GameObject* button = engine::GameObject::Create("Milk Machine Button", root->transform());
    button->transform()->SetPosition(place(machineCell, 1.6f) + engine::Vector3{1.15f, 0, -0.1f});
    auto* buttonLook = button->AddComponent<engine::SpriteRenderer>();
    buttonLook->SetSharedMaterial(
        GadgetLook::PlainMaterial("Intro Machine Button", engine::Color(0.85f, 0.3f, 0.25f, 1)));
    buttonLook->size = {0.3f, 0.3f};
    // One above the meshes' -10, so the button draws over the machine; the smoke at -8 draws over
    // both.
    buttonLook->sortingOrder = -9;
    engine::GameObject* pressed =
        engine::GameObject::Create("Milk Machine Button Pressed", root->transform());
    // An empty marker that holds only a position, 0.15 to the left of the button. BreakMilkMachine
    // moves the button here and lets it slide back.
    pressed->transform()->SetPosition(button->transform()->position() + engine::Vector3{-0.15f, 0, 0});
    intro->milkMachineButtonTF = button->transform();
    intro->milkMachineButtonPressAnchor = pressed->transform();

    engine::GameObject* node = engine::GameObject::Create("Milk Machine Smoke", root->transform());
    node->transform()->SetPosition(place(machineCell, 3.2f));
    for (int i = 0; i < kSmokeSpheres; ++i) {
        engine::GameObject* sphere =
            engine::GameObject::Create(fmt::format("Smoke {}", i), node->transform());
        // Spreads the five spheres from -0.8 to 0.8 in steps of 0.4 and lifts every second one by
        // 0.25, giving a zigzag around the node.
        sphere->transform()->SetLocalPosition({-0.8f + 0.4f * i, 0.25f * (i % 2), 0});
        auto* look = sphere->AddComponent<engine::SpriteRenderer>();
        look->SetSharedMaterial(smoke);
        look->size = {0.6f, 0.6f};
        look->sortingOrder = -8;
        // Both the spheres and their node start inactive, and BreakMilkMachine has to activate
        // both.
        sphere->SetActive(false);
        intro->smokeSpheres.push_back(sphere->transform());
    }
    node->SetActive(false);
    intro->smokeNode = node;
    // Runs last, when the component exists. StartUp relies on the room found here to place the
    // camera.
    intro->RefreshReference();
}

} // namespace

void PfGameIntro::Register() {
    // The two keys listed here are the ones RefreshReference looks up, so a new lookup there
    // should be declared here as well.
    StoryComponents::Declare(FullName, {kBasementGate, kToastAwakeRoom},
                             [](LevelScene::Context& context, const engine::save::Json& fields) {
                                 try {
                                     Build(context, fields);
                                 } catch (const StoryComponents::FieldError&) {
                                     // The map opens this level with a loading screen that only the
                                     // intro ends: without the intro the level must still show.
                                     LoadingManager::ManualEndLoading();
                                     // Passed on after the loading screen is released, so the
                                     // caller still learns which field was bad.
                                     throw;
                                 }
                             });
}

const engine::ListenerTable& PfGameIntro::Listeners() const {
    using F = PfGameIntro;
    // Built on the first call and shared by all instances. A handler that is missing from this
    // table is not called for its event.
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnPlayerEnterExitPortal>("OnPlayerEnterExitPortal",
                                                {GameEvent::PlayerEnterExitPortal}),
        engine::On<&F::OnResetEntireLevel>("OnResetEntireLevel", {GameEvent::ResetEntireLevel}),
    };
    return table;
}

void PfGameIntro::RefreshReference() {
    // A target of another type fails the cast and counts as no gate. A gate found by an earlier
    // call is then kept, and the error is logged only when there has never been one.
    if (auto* gate = dynamic_cast<PositionGate*>(StoryComponents::FirstTarget(kBasementGate, FullName)))
        movingPlatformUnit = gate;
    else if (!movingPlatformUnit)
        engine::Log::Error("{}: the key reference \"{}\" targets no gate", FullName, kBasementGate);
    KeyReferenceUnit* awake = StoryComponents::FindReference(kToastAwakeRoom, FullName);
    if (!awake)
        return;
    const engine::Vector3 at = awake->transform()->position();
    // Floor is needed because a plain cast rounds toward zero: x = -0.5 must give cell -1, but the
    // cast alone would give 0.
    const engine::Vector2Int cell{static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
    // The first room whose grid rectangle contains the cell wins. If none does, the earlier
    // reference stays as it was.
    for (CameraBounds* room : engine::GameObject::FindObjectsOfType<CameraBounds>(true))
        if (room->gridRect.Contain(cell)) {
            initialCameraBoundsUnit = room;
            return;
        }
    engine::Log::Error("{}: no room holds the key reference \"{}\"", FullName, kToastAwakeRoom);
}

// An empty name plays nothing, so callers can pass optional sounds without checking them first.
void PfGameIntro::Post(const std::string& sound) {
    if (!sound.empty())
        VeskSFX{sound}.Play(gameObject());
}

void PfGameIntro::Start() {
    GameUtil::Run(StartUp());
}

// Puts the level into its waiting state while the video loads: references found, shapes flat,
// camera in the toast's room, input and menu off. PlayIntro later undoes the input part of this.
engine::Task<void> PfGameIntro::StartUp() {
    // A manager that was already assigned is kept; only an empty reference is searched for.
    if (!playerManager)
        playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    if (!inGameUIManager)
        inGameUIManager = engine::GameObject::FindObjectOfType<InGameUIManager>(true);
    if (engine::services::VideoPlayer* video = videoPlayer.Get()) {
        // The handlers go on before Prepare, so a result that arrives during that call is not
        // missed. They capture this, and the ids are kept so that OnDestroy can remove them.
        endId_ = video->loopPointReached.Add([this] { OnVideoEnd(); });
        preparedId_ = video->prepareCompleted.Add([this] { OnPrepareCompleted(); });
        errorId_ = video->errorReceived.Add([this](const std::string& message) { OnErrorReceived(message); });
        video->SetClip(clip);
        video->Prepare();
    }
    input_ = VeInputManager::GetInstance();
    if (DialogSource* source = dialogSource.Get())
        source->key = kittyMoveIntstruction;
    // The breaking tweens start from weight 0, so the shapes are set to 0 here to avoid a jump
    // when they begin.
    if (engine::SkinnedMeshRenderer* body = milkMachine.Get())
        body->SetBlendShapeWeight(0, 0);
    for (size_t i = 0; i < milkMachineParts.size() && i < 3; ++i)
        if (engine::SkinnedMeshRenderer* part = milkMachineParts[i].Get()) {
            part->SetBlendShapeWeight(0, 0);
            part->SetBlendShapeWeight(1, 0);
        }
    if (CameraBoundsManager* rooms = CameraBoundsManager::instance())
        if (CameraBounds* room = initialCameraBoundsUnit.Get()) {
            rooms->SpawnInBounds(room);
            rooms->SetCurrentBounds(room);
        }
    if (ZuriPlayerManager* players = playerManager.Get())
        if (PlayerZuri* cat = players->playerZuri()) {
            if (PlayerZuriState* state = cat->ZuriState())
                state->MuteSFXForAWhile(1);
            // Stops idles picked at random while the video plays; PlayIntro asks for the sleep
            // animation directly.
            if (PlayerAnimation* look = PlayerAnimation::Of(cat))
                look->canPlayRandomIdle = false;
        }
    if (input_)
        input_->DeActive();
    if (InGameUIManager* menu = inGameUIManager.Get())
        if (engine::GameObject* entries = menu->inGameMenuGO.Get())
            entries->SetActive(false);
    co_await GameUtil::WaitForNextFrame(this);
    // This flag is static and so outlives the component. PlayIntro must set it back to true, or
    // the in-game menu would stay deaf to input.
    InGameUIManager::ListenToInput = false;
    GameUtil::Dispatch(this, GameEvent::HideOnScreenMenuButton);
}

// The loading screen is held until the video is ready, so that no empty frame shows between the
// two. The menu and touch controls are then hidden again, since this may come well after StartUp.
void PfGameIntro::OnPrepareCompleted() {
    LoadingManager::ManualEndLoading();
    if (engine::services::VideoPlayer* video = videoPlayer.Get())
        video->Play();
    Post(advertistmentVideoSFXPlay);
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, kSchemeHideAll);
    GameUtil::Dispatch(this, GameEvent::HideOnScreenMenuButton);
    InGameUIManager::ListenToInput = false;
}

// With no video to wait for, the loading screen is released here and the intro goes on as if the
// video had ended.
void PfGameIntro::OnErrorReceived(const std::string& message) {
    engine::Log::Error("Video Player Error: {}", message);
    LoadingManager::ManualEndLoading();
    OnVideoEnd();
}

void PfGameIntro::OnVideoEnd() {
    // The loop point, a cancel and an error can each arrive; the intro starts once.
    if (videoEnded_)
        return;
    // Set before the video is stopped, so an end signal raised by the stop itself returns at the
    // check above.
    videoEnded_ = true;
    GameUtil::Run(PlayIntro());
    if (engine::services::VideoPlayer* video = videoPlayer.Get()) {
        // Only the video is guarded by the reference check; the intro has already been started, so
        // it runs even if the player object is gone.
        video->gameObject()->SetActive(false);
        Post(advertistmentVideoSFXStop);
        video->Stop();
    }
}

// Timeline with the defaults, counted from the video's end: the room clip starts at 1 s and ends
// at 4 s, when the cat falls asleep, and at 6 s the instruction shows and input returns. The waits
// are tied to this object.
engine::Task<void> PfGameIntro::PlayIntro() {
    GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, false);
    co_await GameUtil::TaskDelay(this, startIntroDelay);
    // Stays 0 without an animation, so the later wait is empty and the intro still reaches the
    // step that gives input back.
    float length = 0;
    if (engine::Animation* room = toastRoomAnimation.Get()) {
        room->Play(kRoomClip);
        length = room->Length(kRoomClip);
    }
    // The delays are all started at once and run beside the coroutine, so a time may lie beyond
    // the clip: the default slide at 4 s sounds one second after a 3 s clip ends. The sound name
    // is copied into the callback because the parameter is gone by the time it runs.
    const auto schedule = [this](const std::vector<float>& times, const std::string& sound) {
        for (float at : times)
            TweenExt::After(this, at, [this, sound] { Post(sound); });
    };
    schedule(toastTickSFXPlayTimes, toastTalkFX);
    schedule(toastJumpSFXPlayTimes, toastJumpSFX);
    schedule(toastLandOnWallSFXPlayTimes, toastLandOnWallSFX);
    schedule({toastSlidePlayTimes}, toastSlideSFX);
    co_await GameUtil::TaskDelay(this, length);
    if (CameraBoundsManager* rooms = CameraBoundsManager::instance())
        rooms->Init();
    InGameUIManager::ListenToInput = true;
    if (ZuriPlayerManager* players = playerManager.Get())
        if (PlayerAnimation* look = PlayerAnimation::Of(players->playerZuri()))
            look->PlayRandomIdle(look->randomSleepAnimationIndex);
    co_await GameUtil::TaskDelay(this, 2);
    // The source still holds the move key from StartUp unless a trigger has changed it.
    GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, dialogSource.Get());
    if (input_)
        input_->Active();
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, kSchemeKittyOnly);
    GameUtil::Dispatch(this, GameEvent::ShowOnScreenMenuButton);
    // The timer starts only now, when the player has control, so the video and the wake-up do not
    // count.
    if (GameSettings::instance()->SpeedRunTimer)
        GameUtil::Dispatch(this, GameEvent::SpeedRunTimerStart);
}

// Polls the two keys that matter here: Interact next to the machine, and Cancel while the video
// runs.
void PfGameIntro::Update() {
    if (GameLauncher::InLoadingState)
        return;
    if (!input_)
        return;
    // All conditions must hold, including that input detection is on, so a press during a scripted
    // pause does nothing. BreakMilkMachine sets its flag before its first wait, which keeps a
    // later press from starting it again.
    if (nearMilkMachine && !isMilkMachineBroken && input_->InputDetectionActive &&
        input_->IsInteractButtonDown())
        GameUtil::Run(BreakMilkMachine());
    // Checking isPlaying limits the skip to the video itself; after the end Cancel has no effect
    // here.
    if (engine::services::VideoPlayer* video = videoPlayer.Get();
        video && video->isPlaying() && input_->IsUICancelDown())
        OnVideoEnd();
}

void PfGameIntro::OnTriggerTargetEvent(std::string eventName, TriggerTarget* /*target*/) {
    // The first four events match on a part of the name, so "near milk machine 2" works too. The
    // last two need the exact name. The tests run in order, and the first match wins.
    const auto has = [&eventName](const char* text) { return eventName.find(text) != std::string::npos; };
    if (has("near milk machine")) {
        // Entering again without leaving, or after the machine has broken, shows nothing.
        if (isMilkMachineBroken || nearMilkMachine)
            return;
        if (DialogSource* source = dialogSource.Get())
            source->key = milkMachineIntstruction;
        GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, dialogSource.Get());
        nearMilkMachine = true;
        GameUtil::Dispatch(this, GameEvent::ShowInteractPrompt);
    } else if (has("exit milk machine")) {
        // An exit without a matching entry is ignored, so it cannot hide a dialog that belongs to
        // something else. Breaking the machine leaves nearMilkMachine set, so walking away
        // afterwards still removes the prompt.
        if (!nearMilkMachine)
            return;
        nearMilkMachine = false;
        GameUtil::Dispatch(this, GameEvent::HideDialog);
        GameUtil::Dispatch(this, GameEvent::HideInteractPrompt);
    } else if (has("start main game")) {
        ZuriSoundManager::PlayInGameBGM("W01");
        if (InGameUIManager* menu = inGameUIManager.Get())
            if (engine::GameObject* entries = menu->inGameMenuGO.Get())
                entries->SetActive(true);
    } else if (has("break milk")) {
        // The flag is set at the start of the coroutine, so a second "break milk" event is
        // dropped.
        if (!isMilkBottleBroken)
            GameUtil::Run(BreakMilkAsync());
    } else if (eventName == "disable kitty move") {
        GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, kSchemeToastOnly);
    } else if (eventName == "enable zuri control") {
        GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, kSchemeDisassemble);
    }
}

void PfGameIntro::TweenBlendShape(engine::SkinnedMeshRenderer* renderer, int index, float target,
                                  float time) {
    if (!renderer)
        return;
    // The callback runs on later frames, so it holds a reference and checks it each time rather
    // than keeping a raw pointer to a mesh that may be destroyed.
    engine::Ref<engine::SkinnedMeshRenderer> shape = renderer;
    TweenExt::Tween(this, 0.0f, target).SetTime(time).SetOnUpdate([shape, index](float weight) {
        if (engine::SkinnedMeshRenderer* mesh = shape.Get())
            mesh->SetBlendShapeWeight(index, weight);
    });
}

// Timeline from the event: shake and sound at 0.05 s, the first shape from 0.05 to 0.45 s, the
// second from 0.35 to 1.35 s. The two overlap by 0.1 s for one flowing motion, and input returns
// at 0.85 s, before the second is done.
engine::Task<void> PfGameIntro::BreakMilkAsync() {
    isMilkBottleBroken = true;
    co_await GameUtil::TaskDelay(this, 0.05f);
    ScreenShake::LightShake();
    Post(milkBreakSFX);
    GameUtil::Dispatch(this, GameEvent::HideDialog);
    if (engine::SkinnedMeshRenderer* bottle = milkBottleRenderer.Get())
        for (engine::Outline* outline : bottle->gameObject()->GetComponents<engine::Outline>())
            outline->SetEnabled(false);
    if (input_)
        input_->DeActive();
    TweenBlendShape(milkBottleRenderer.Get(), 0, 100, 0.4f);
    co_await GameUtil::TaskDelay(this, 0.3f);
    TweenBlendShape(milkBottleRenderer.Get(), 1, 100, 1);
    co_await GameUtil::TaskDelay(this, 0.5f);
    if (input_)
        input_->Active();
    GameUtil::Dispatch(this, GameEvent::KittyEmoji, kKittyEmojiHappy);
}

// Timeline from the key press: input off at 0.1 s, shaking from 0.2 s, milk drop at 1.6 s, smoke
// and breaking parts at 2.1 s, second shake at 2.6 s, input back at 2.9 s and the gate at 3.9 s.
// When one wait changes, everything after it moves along.
engine::Task<void> PfGameIntro::BreakMilkMachine() {
    isMilkMachineBroken = true;
    TweenExt::After(this, 0.1f, [this] {
        if (input_)
            input_->DeActive();
    });
    GameUtil::Dispatch(this, GameEvent::HideDialog);
    if (engine::Transform* button = milkMachineButtonTF.Get())
        if (engine::Transform* pressed = milkMachineButtonPressAnchor.Get()) {
            // The rest position has to be read before the button moves, as it is the target of the
            // slide back. The press is instant; only the return is eased.
            const engine::Vector3 rest = button->position();
            button->SetPosition(pressed->position());
            TweenExt::TweenPos(button, rest, 0.2f).SetEase(engine::Easing::OutSine);
        }
    co_await GameUtil::TaskDelay(this, 0.2f);
    ScreenShake::MediumShake();
    Post(milkMachineOperateSFX);
    for (const auto& shaking : vibrators)
        if (Vibrator* vibrator = shaking.Get())
            vibrator->Shake();
    co_await GameUtil::TaskDelay(this, 1.4f);
    Post(milkMachineDropMilkSFX);
    ScreenShake::LightShake();
    if (engine::SkinnedMeshRenderer* body = milkMachine.Get()) {
        TweenBlendShape(body, 0, 100, 0.5f);
    }
    // Ends the shaking that began 1.4 s earlier, before the parts start to deform.
    for (const auto& shaking : vibrators)
        if (Vibrator* vibrator = shaking.Get())
            vibrator->Cancel();
    co_await GameUtil::TaskDelay(this, 0.5f);
    Post(milkMachineBreakSFX);
    if (engine::GameObject* node = smokeNode.Get())
        node->SetActive(true);
    for (size_t i = 0; i < smokeSpheres.size(); ++i) {
        engine::Transform* sphere = smokeSpheres[i].Get();
        if (!sphere)
            continue;
        sphere->gameObject()->SetActive(true);
        // Starts each sphere at nothing, so those still waiting for their delay stay invisible.
        // With the defaults they start at 0, 0.04, 0.08, 0.12 and 0.16 s.
        sphere->SetLocalScale(engine::Vector3::zero());
        // One random factor is used for all three axes, so the puffs differ in size but keep their
        // shape.
        const float factor = engine::Random::Range(0.8f, 1.3f);
        TweenExt::TweenScale(sphere, {factor, factor, factor}, smokeTime)
            .SetDelay(smokeDelay * static_cast<float>(i))
            .SetEase(engine::Easing::InSine)
            .SetLoopPingPong(1);
    }
    for (const auto& part : milkMachineParts)
        TweenBlendShape(part.Get(), 0, 100, 0.6f);
    co_await GameUtil::TaskDelay(this, 0.5f);
    ScreenShake::MediumShake();
    co_await GameUtil::TaskDelay(this, 0.3f);
    GameUtil::Dispatch(this, GameEvent::KittyEmoji, kKittyEmojiHappy);
    if (input_)
        input_->Active();
    co_await GameUtil::TaskDelay(this, 1);
    // Opened last, a second after control returns. Without a gate the sequence still finishes.
    if (PositionGate* gate = movingPlatformUnit.Get())
        gate->SetState(true);
}

void PfGameIntro::OnPlayerEnterExitPortal() {
    GameProgress::SetPassIntro();
}

// Resets the timer alone; the broken flags and the props keep their state.
void PfGameIntro::OnResetEntireLevel() {
    if (GameSettings::instance()->SpeedRunTimer)
        GameUtil::Dispatch(this, GameEvent::SpeedRunTimerReset);
}

// The video's callbacks capture this object, so they must be gone before it is. If the video was
// destroyed first, there is nothing left to detach.
void PfGameIntro::OnDestroy() {
    if (engine::services::VideoPlayer* video = videoPlayer.Get()) {
        video->loopPointReached.Remove(endId_);
        video->prepareCompleted.Remove(preparedId_);
        video->errorReceived.Remove(errorId_);
    }
}
