/*
 * Runs the round of the snake game on top of the shared mini-game flow. Prepare has the SnakeCat
 * lay out its cells and then picks a free one for the toast, and the first move press starts the
 * round and sets the snake moving. From there events drive it: a move of the snake sends
 * SnakeCatStartMovement, a head on the toast's cell sends SnakeCatEatToast, and that handler
 * places the next toast and asks the snake to grow. isGameOver, once set, makes the handlers
 * ignore late toasts and repeated endings.
 */
#include "game/hub/minigames/snake/MiniGameFlowSnakeCat.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Blip.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/minigames/frame/MiniGameEvent.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/snake/SnakeCat.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <vector>

MiniGameFlowSnakeCat::MiniGameFlowSnakeCat() {
    rules.useDirectionalJump = false;
    rules.controlScheme = TouchControllerScheme::KittyOnly;
    rules.panelDelay = 1;
}

const engine::ListenerTable& MiniGameFlowSnakeCat::Listeners() const {
    static const engine::ListenerTable table = WithFrame({
        engine::On<&MiniGameFlowSnakeCat::OnSnakeCatStartMovement>("OnSnakeCatStartMovement",
                                                                   {MiniGameEvent::SnakeCatStartMovement}),
        engine::On<&MiniGameFlowSnakeCat::OnSnakeCatEatToast>("OnSnakeCatEatToast",
                                                              {MiniGameEvent::SnakeCatEatToast}),
    });
    return table;
}

// Cell (3, 2) at width 2.55 gives (7.65, 5.1, 0). SnakeCat places its own cells by the same rule
// and takes its width from this gridWidth, so the toast sits where the head comes to rest.
engine::Vector3 MiniGameFlowSnakeCat::C2V(engine::Vector2Int cell) const {
    return {static_cast<float>(cell.x) * gridWidth, static_cast<float>(cell.y) * gridWidth, 0};
}

engine::Task<void> MiniGameFlowSnakeCat::Prepare() {
    input_ = ZuriInputManager::GetInstance();
    ZuriSoundManager::StopBGM();
    if (SnakeCat* snake = snakeCat.Get())
        snake->Init();
    // Must follow Init: a cell counts as free when the snake's coordinates lack it, and before
    // Init they are empty, so the toast could land under the snake.
    SpawnToast();
    keptOutOfPlay_ = playerManager;
    if (ZuriPlayerManager* players = playerManager.Get()) {
        if (PlayerZuri* cat = players->playerZuri())
            cat->gameObject()->SetActive(false);
        if (PlayerToast* toast = players->playerToast())
            toast->gameObject()->SetActive(false);
    }
    // Stays empty until OnReady puts it back, so inherited code that goes through playerManager in
    // between finds no characters.
    playerManager = {};
    co_return;
}

void MiniGameFlowSnakeCat::OnReady() {
    playerManager = keptOutOfPlay_;
}

// SnakeCat reads the same press itself, so the press that starts the round also steers the first
// move. A left press starts it too, though the snake, which begins facing right, refuses the turn
// and sets off to the right.
void MiniGameFlowSnakeCat::Update() {
    if (gameState != 0 || isGameOver || !isReady())
        return;
    const ZuriInputManager* input = input_.Get();
    if (!input || !(input->IsMoveUp() || input->IsMoveDown() || input->IsMoveLeft() || input->IsMoveRight()))
        return;
    StartRound();
}

void MiniGameFlowSnakeCat::OnRoundStart() {
    if (SnakeCat* snake = snakeCat.Get())
        snake->Begin();
    gameState = 1;
    ZuriSoundManager::PlayInGameBGM(bgmKey);
}

// Gathers the free cells and draws once, so a crowded grid needs no retries: 9 x 9 with two cells
// held leaves 79 candidates. The loop order decides which cell a given draw means.
std::optional<engine::Vector2Int> MiniGameFlowSnakeCat::GetUnemptyCell() const {
    const SnakeCat* snake = snakeCat.Get();
    std::vector<engine::Vector2Int> free;
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) {
            const engine::Vector2Int cell{x, y};
            if (!snake || std::find(snake->coordinates.begin(), snake->coordinates.end(), cell) ==
                              snake->coordinates.end())
                free.push_back(cell);
        }
    if (free.empty())
        return std::nullopt;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

void MiniGameFlowSnakeCat::SpawnToast() {
    const std::optional<engine::Vector2Int> cell = GetUnemptyCell();
    if (!cell) {
        engine::Log::Warning("{}", kNoEmptyCell);
        GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
        return;
    }
    // Set even when there is no prefab: eating compares cells, not objects, so the round works
    // with nothing drawn.
    toastCoordinates = *cell;
    if (!toastPrefab)
        return;
    engine::GameObject* toast = engine::Instantiate(*toastPrefab, toastSpawnNode.Get());
    toast->transform()->SetLocalPosition(C2V(*cell));
    currentToast = toast;
}

void MiniGameFlowSnakeCat::OnSnakeCatStartMovement() {
    SnakeCat* snake = snakeCat.Get();
    if (!snake)
        return;
    const engine::Vector2 gap = engine::Vector2(snake->Head() - toastCoordinates);
    // Different cells are at least 1 apart in squared distance, so this bound amounts to equality.
    if (gap.sqrMagnitude() < 1e-10f) {
        snake->PlaySwallow();
        GameUtil::Dispatch(this, MiniGameEvent::SnakeCatEatToast);
    }
}

void MiniGameFlowSnakeCat::OnSnakeCatEatToast() {
    if (isGameOver)
        return;
    SnakeCat* snake = snakeCat.Get();
    if (engine::GameObject* toast = currentToast.Get()) {
        if (Blip* effect = blip.Get()) {
            effect->transform()->SetPosition(toast->transform()->position());
            if (snake)
                effect->transform()->SetRotation(
                    engine::Quaternion::FromToRotation(engine::Vector3::up(), snake->MoveDirection()));
            effect->Play();
        }
        VeskVibration::Light(PlayerType::ZURI);
        engine::Tween& shrink = TweenExt::TweenScale(toast->transform(), engine::Vector3(), 0.3f);
        shrink.SetEase(engine::Easing::OutSine);
        // A Ref, since the toast may be destroyed by something else during the 0.3 seconds of
        // shrinking.
        const engine::Ref<engine::GameObject> eaten = toast;
        shrink.SetOnComplete([eaten] {
            if (engine::GameObject* gone = eaten.Get())
                engine::Object::Destroy(gone);
        });
        // Let go before SpawnToast, which leaves currentToast as it is when the grid is full.
        currentToast = {};
    }
    // The head already holds the eaten cell, so the next toast cannot land there. A full grid ends
    // the round from inside this call, yet the last toast still reaches AddPoint.
    SpawnToast();
    if (snake)
        snake->AddLength();
    AddPoint();
    ScreenShake::LightShake();
}

void MiniGameFlowSnakeCat::OnRoundOver() {
    if (isGameOver)
        return;
    // Set before PlayGameOver, whose last slide sends SnakeCatStartMovement once more.
    isGameOver = true;
    ZuriSoundManager::StopBGM();
    if (SnakeCat* snake = snakeCat.Get())
        snake->PlayGameOver();
    ScreenShake::HeavyShake();
    if (Flicker* flicker = endingFlicker.Get())
        flicker->Blink();
    VeskSFXUtil::PlaySFX(this, dieSFX);
}

void MiniGameFlowSnakeCat::AddPoint() {
    if (MiniGameScoreManager* scores = scoreManager.Get())
        scores->AddScore(1);
}
