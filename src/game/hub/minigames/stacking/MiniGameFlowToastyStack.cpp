/*
 * Runs the stacking game: toasts fall, the cat catches them on a growing stack, and hazards knock
 * the top one off. PrepareModels collects the skins, OnReady resets the stack and the clock, and
 * the first move left or right starts the round. From then on Update tests the catch box before
 * spawning, while Countdown runs beside it as a task. Add and Remove keep stackIndex,
 * fallingToasts, topLocalPosY, the score and the box in step, so the stack should change through
 * them alone.
 */
#include "game/hub/minigames/stacking/MiniGameFlowToastyStack.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Blip.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/stacking/FallingToast.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinData.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/ToastSkinSettings.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <span>

MiniGameFlowToastyStack::MiniGameFlowToastyStack() {
    rules.useDirectionalJump = false;
    rules.controlScheme = TouchControllerScheme::KittyOnly;
    rules.panelDelay = 0.5f;
}

// WithFrame takes this game's own entry and returns the table, which is built once and shared.
const engine::ListenerTable& MiniGameFlowToastyStack::Listeners() const {
    static const engine::ListenerTable table = WithFrame({
        engine::On<&MiniGameFlowToastyStack::OnKillPlayer>("OnKillPlayer", {GameEvent::KillPlayer}),
    });
    return table;
}

// The skins are collected first, then one frame passes before the task completes.
engine::Task<void> MiniGameFlowToastyStack::Prepare() {
    PrepareModels();
    co_await GameUtil::WaitForNextFrame(this);
}

void MiniGameFlowToastyStack::OnReady() {
    if (ZuriPlayerManager* players = playerManager.Get()) {
        if (PlayerZuri* cat = players->playerZuri())
            if (engine::Transform* back = backRoot.Get())
                back->SetParent(cat->transform(), false);
        // The game is the cat's alone: the toast would only stand in the hazards' way.
        if (PlayerToast* toast = players->playerToast())
            toast->gameObject()->SetActive(false);
    }
    topLocalPosY = 0;
    // One more than the seconds to play, because ShowTime prints currentTime - 1: a totalTimer of
    // 30 is stored as 31 and shown as 30.
    currentTime = totalTimer + 1;
    // Room for a round's catches (one toast a spawn gap), so that a catch does not grow the list, nor
    // the stack's children, nor the falling root's when a hit sends the top toasts back to it.
    const size_t catches = size_t(std::clamp(float(totalTimer) / spawnGap + 1, 1.0f, 1024.0f));
    fallingToasts.reserve(catches);
    if (engine::Transform* stack = stackRoot.Get())
        stack->ReserveChildren(int(catches));
    if (engine::Transform* falling = fallingRoot.Get())
        falling->ReserveChildren(int(catches));
    // The round's sounds are made now rather than at their first catch or hit.
    for (const std::string* sound : {&zuriAssemble, &toastRemoveSFX, &endingSFX})
        engine::audio::SoundEngine::Get().Prepare(*sound, gameObject());
    ShowTime();
}

void MiniGameFlowToastyStack::PrepareModels() {
    std::vector<std::shared_ptr<ToastSkinSettings>> skins;
    const std::vector<std::shared_ptr<ToastSkinSettings>> all = PlayerSkinManager::GetToastSettingsList();
    for (const std::shared_ptr<ToastSkinSettings>& skin : all)
        if (skin && GameProgress::IsUnlock(skin->key))
            skins.push_back(skin);
    if (skins.empty()) {
        // Nothing unlocked (a slot that lost its keys): the toasts still fall, in the default skin.
        std::shared_ptr<ToastSkinSettings> fallback =
            PlayerSkinManager::GetToastSettings(PlayerSkinData::DEFAULT_TOAST);
        // A missing default skin gives way to the first in the list, even a locked one; with an
        // empty list there is none.
        if (!fallback && !all.empty())
            fallback = all.front();
        engine::Log::Warning("MiniGameFlowToastyStack: no toast skin is unlocked; the toasts fall as \"{}\"",
                             fallback ? fallback->key : std::string("none"));
        if (fallback)
            skins.push_back(fallback);
    }
    // A skin whose template does not load is passed over, so stackModelSources can end up empty,
    // and SpawnToast checks for that. The copies stay inactive; falling toasts are made from the
    // templates instead.
    for (const std::shared_ptr<ToastSkinSettings>& skin : skins) {
        const std::shared_ptr<engine::Template> model = engine::Template::Load(skin->mainModel);
        if (!model)
            continue;
        engine::GameObject* copy = engine::Instantiate(*model, modelSpawnRoot.Get());
        copy->SetActive(false);
        stackModelsGO.emplace_back(copy);
        stackModelSources.push_back(model);
    }
}

void MiniGameFlowToastyStack::ShowTime() {
    if (engine::ui::Text* label = timerText.Get())
        label->text = fmt::format("{}", currentTime - 1);
}

void MiniGameFlowToastyStack::Update() {
    const float now = engine::Time::time();
    // Until the round starts only a move to either side counts, and only once the flow is ready.
    // The frame that starts the round spawns nothing.
    if (!isGameStarted()) {
        const ZuriInputManager* input = inputManager.Get();
        if (!input)
            input = ZuriInputManager::GetInstance();
        if (isReady() && input && (input->IsMoveLeft() || input->IsMoveRight()))
            StartRound();
        return;
    }
    if (isGameOvered())
        return;
    CheckCatchBox();
    if (spawnTime < now)
        SpawnToast();
    if (now > deadlyTime)
        SpawnDeadly();
}

// Two passes over one overlap result: catches first, hazards second, so a toast caught in this
// frame can be the one a hazard knocks off.
void MiniGameFlowToastyStack::CheckCatchBox() {
    engine::phys2d::BoxCollider2D* box = boxCollider2D.Get();
    if (!box)
        return;
    const float now = engine::Time::time();
    const engine::Vector3 at = box->transform()->position();
    // The centre is position plus offset and the angle is 0, so neither the scale nor the rotation
    // of the box's transform enters the test.
    const engine::Vector2 centre = engine::Vector2(at.x, at.y) + box->offset();
    const int count = engine::phys2d::Physics2D::OverlapBox(
        centre, box->size(), 0, engine::phys2d::Physics2D::DefaultRaycastLayers,
        std::span<engine::phys2d::Collider2D*>(colliders));
    // One stackHeight below the top toast. With the root at y 0, a height of 0.5 and three toasts,
    // topLocalPosY is 1.5 and the line is 1.0. It is taken once, so several catches in one frame
    // are judged against the same line.
    const float topLine = (stackRoot ? stackRoot->position().y : 0) + topLocalPosY - stackHeight;
    for (int i = 0; i < count; ++i) {
        engine::phys2d::Collider2D* hit = colliders[static_cast<size_t>(i)];
        if (!hit || !hit->gameObject()->CompareTag(collectTag))
            continue;
        FallingToast* toast = hit->GetComponentInParent<FallingToast>();
        if (hit->transform()->position().y > topLine) {
            // Switched off so that the next frame's overlap does not catch the same toast again;
            // it also stays off if Remove later drops the toast.
            hit->SetEnabled(false);
            if (toast)
                Add(toast);
            continue;
        }
        // It touched the stack's side: aside by the box's width, in the falling root's space.
        engine::Transform* moved = toast ? toast->transform() : hit->transform();
        // With the box at x 2 and 1 wide, a toast at 2.3 goes to 3 and one at 1.9 goes to 1; dead
        // centre counts as right.
        const float side = moved->position().x >= at.x ? 1.0f : -1.0f;
        const engine::Vector3 world(at.x + side * box->size().x, moved->position().y, moved->position().z);
        const engine::Transform* space = moved->parent();
        const engine::Vector3 local = space ? space->InverseTransformPoint(world) : world;
        engine::Vector3 position = moved->localPosition();
        // Only x changes, so the fall tween, which drives local y, carries on undisturbed.
        position.x = local.x;
        moved->SetLocalPosition(position);
    }
    for (int i = 0; i < count; ++i) {
        engine::phys2d::Collider2D* hit = colliders[static_cast<size_t>(i)];
        // Remove pushes removeTime to now or later for any cooldown of 0 or more, so a second
        // hazard in the same frame, or one lingering in the box, takes no further toast until the
        // cooldown has passed.
        if (hit && hit->gameObject()->CompareTag(deadlyTag) && removeTime < now)
            Remove();
    }
}

// The bottom stays at half a stackHeight below the box's origin while the top rises by one height
// a toast. For 0.5 and three toasts the size is 2 and the offset 0.75, which spans -0.25 to 1.75.
// The width and the x offset are kept.
void MiniGameFlowToastyStack::FitCatchBox() {
    if (engine::phys2d::BoxCollider2D* box = boxCollider2D.Get()) {
        box->SetSize({box->size().x, stackHeight * static_cast<float>(stackIndex + 1)});
        box->SetOffset({box->offset().x, stackHeight * static_cast<float>(stackIndex) / 2});
    }
}

void MiniGameFlowToastyStack::Add(FallingToast* toast) {
    if (!toast)
        return;
    // Raised before the position is worked out, so the first toast sits one stackHeight above the
    // root rather than on it.
    stackIndex += 1;
    // Must come before the new parent: a fall still running would go on writing local y and pull
    // the toast out of the stack.
    toast->Stop();
    AddPoint();
    fallingToasts.emplace_back(toast);
    topLocalPosY = stackHeight * static_cast<float>(stackIndex);
    toast->transform()->SetParent(stackRoot.Get(), false);
    toast->transform()->SetLocalPosition({0, topLocalPosY, 0});
    FitCatchBox();
    if (Blip* effect = blip.Get())
        effect->Play(toast->transform()->position() + engine::Vector3::up());
    ScreenShake::LightShake();
    VeskVibration::Light(PlayerType::ZURI);
    VeskSFXUtil::PlaySFX(this, zuriAssemble);
}

void MiniGameFlowToastyStack::Remove() {
    // A hit on an empty stack costs no point, makes no sound and starts no cooldown.
    if (stackIndex <= 0 || fallingToasts.empty())
        return;
    stackIndex -= 1;
    const engine::Ref<FallingToast> lost = fallingToasts.back();
    fallingToasts.pop_back();
    TakePoint();
    topLocalPosY = stackHeight * static_cast<float>(stackIndex);
    if (FallingToast* toast = lost.Get()) {
        engine::Transform* moved = toast->transform();
        // Keeps the world position, so the toast starts its drop from where it sat; both tweens
        // then move it by an offset from there.
        moved->SetParent(fallingRoot.Get(), true);
        engine::Tween& fall = TweenExt::TweenLocalPosByY(moved, toastDamageFallOffset.y, 0.6f);
        fall.SetEase(toastDamageFallCurve);
        const engine::Ref<engine::GameObject> gone = toast->gameObject();
        // Holds a reference rather than a raw pointer, since the object may be gone before the
        // tween ends.
        fall.SetOnComplete([gone] {
            if (engine::GameObject* object = gone.Get())
                engine::Object::Destroy(object);
        });
        // The sign is drawn anew each time, so knocked-off toasts fly to either side.
        TweenExt::TweenLocalPosByX(moved, toastDamageFallOffset.x * GameUtil::RandomSign(), 0.6f);
    }
    FitCatchBox();
    ScreenShake::LightShake();
    VeskSFXUtil::PlaySFX(this, toastRemoveSFX);
    removeTime = engine::Time::time() + removeToastCD;
}

void MiniGameFlowToastyStack::SpawnToast() {
    // Set before the template check, so a missing template is tried again once a gap and not every
    // frame.
    spawnTime = engine::Time::time() + spawnGap;
    if (!fallingToast)
        return;
    engine::GameObject* object = engine::Instantiate(*fallingToast, fallingRoot.Get());
    // spawnRange reaches to each side: a spawnPos.x of 1 and a range of 3 give -2 to 4.
    const float x = engine::Random::Range(spawnPos.x - spawnRange, spawnPos.x + spawnRange);
    engine::PlayTrace::Write("minigame",
                             fmt::format("\"ToastyStack\" toast {}", engine::PlayTrace::Number(x)));
    object->transform()->SetPosition({x, spawnPos.y, 0});
    FallingToast* toast = object->GetComponent<FallingToast>();
    if (!toast)
        toast = object->AddComponent<FallingToast>();
    // With no skin loaded the toast still falls and can be caught, just without a skin's model or
    // a spin.
    if (!stackModelSources.empty()) {
        const auto pick =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stackModelSources.size())));
        engine::GameObject* model = engine::Instantiate(*stackModelSources[pick], object->transform());
        model->SetActive(true);
        toast->Add(model);
    }
    // The ground is a world height; the toast falls in its root's space.
    const engine::Transform* space = object->transform()->parent();
    const float groundY = space ? space->InverseTransformPoint({x, groundPos.y, 0}).y : groundPos.y;
    // Replaces the one second MoveDown puts in as a start value.
    toast->MoveDown(groundY).SetTime(fallTime);
}

void MiniGameFlowToastyStack::SpawnDeadly() {
    // The next gap is drawn first, so an empty list or an empty entry uses up its turn without a
    // hazard.
    deadlyTime = engine::Time::time() + GameUtil::Random(deadlySpawnGapRange);
    if (deadlyPrefabs.empty())
        return;
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(deadlyPrefabs.size())));
    if (!deadlyPrefabs[pick])
        return;
    engine::GameObject* hazard = engine::Instantiate(*deadlyPrefabs[pick], deadlyRoot.Get());
    engine::PlayTrace::Write("minigame", fmt::format("\"ToastyStack\" hazard {}",
                                                     engine::PlayTrace::Quote(deadlyPrefabs[pick]->name)));
    hazard->SetActive(true);
    // The drop is relative to where the hazard's template stands under deadlyRoot, and the hazard
    // is destroyed at its end.
    engine::Tween& fall = TweenExt::TweenLocalPosByY(hazard->transform(), deadlyMoveOffsetY, deadlyMoveTime);
    const engine::Ref<engine::GameObject> gone = hazard;
    fall.SetOnComplete([gone] {
        if (engine::GameObject* object = gone.Get())
            engine::Object::Destroy(object);
    });
}

void MiniGameFlowToastyStack::OnRoundStart() {
    ZuriSoundManager::PlayInGameBGM(bgmKey);
    // Puts off the first hazard by the start delay; later ones follow SpawnDeadly's own random
    // gaps.
    deadlyTime = engine::Time::time() + deadlySpawnStartDelay;
    // Nobody awaits the countdown, so it runs alongside Update.
    Countdown().Forget();
}

engine::Task<void> MiniGameFlowToastyStack::Countdown() {
    for (int i = 0; i < totalTimer; ++i) {
        co_await GameUtil::TaskDelay(this, 1.0f);
        currentTime -= 1;
        ShowTime();
        // True once currentTime reaches 1, when the label shows 0, which is the last pass of the
        // loop. If OnKillPlayer has already ended the round, the second check keeps the ending
        // sound and another EndRound from following.
        if (currentTime - 1 < 1 && !isGameOvered()) {
            VeskSFXUtil::PlaySFX(this, endingSFX);
            EndRound();
        }
    }
}

void MiniGameFlowToastyStack::OnKillPlayer() {
    EndRound();
}

// Goes through the event rather than calling EndRound, so it takes the same path as a real kill.
void MiniGameFlowToastyStack::Test() {
    GameUtil::Dispatch(this, GameEvent::KillPlayer);
}

void MiniGameFlowToastyStack::AddPoint() {
    if (MiniGameScoreManager* scores = scoreManager.Get())
        scores->AddScore(1);
}

void MiniGameFlowToastyStack::TakePoint() {
    if (MiniGameScoreManager* scores = scoreManager.Get())
        scores->MinusScore();
}
