/*
 * Runs the loop shared by the scrolling games: lay a first stretch of obstacles, move their layer,
 * score the player's progress through it and keep the row going. Prepare fills the start of the
 * row, OnRoundStart sets the first scoring mark, and Update then moves, scores and places in that
 * order. Obstacles live in a ring of handles whose oldest entry is reused once the ring is full.
 * Two running values tie it together: the offset of the next obstacle and the coordinate of the
 * next mark.
 */
#include "game/hub/minigames/scrolling/MiniGameScrollingFlow.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/touch/TouchControllerHandler.h"

#include <fmt/format.h>

MiniGameScrollingFlow::MiniGameScrollingFlow() {
    rules.controlScheme = TouchControllerScheme::FullScreenJump;
}

engine::Task<void> MiniGameScrollingFlow::Prepare() {
    // Fills offsets 0 to 5 gaps from the start point, so the first point scored places an obstacle
    // at 6 gaps.
    for (int i = 0; i < kInitCount; ++i)
        Generate();
    co_await GameUtil::WaitForNextFrame(this);
}

void MiniGameScrollingFlow::SetMusic() {
    ZuriSoundManager::StopBGM();
}

void MiniGameScrollingFlow::Update() {
    if (roundState() != RoundState::Running)
        return;
    engine::Transform* layer = movingParent.Get();
    if (!layer)
        return;
    // 1. The layer moves along its own axes.
    layer->Translate(LayerVelocity() * engine::Time::deltaTime(), engine::Space::Self);
    engine::Transform* player = playerTF.Get();
    if (!player)
        return;
    // 2. One point a frame at most: a jump past several marks is caught up in the next frames.
    const engine::Vector3 local = layer->InverseTransformPoint(player->position());
    // With the mark at 0 and a gap of 2, reaching 0.1 scores and moves the mark to 2; the next
    // point needs more than 2.
    if (Progress(local) > lastScorePos) {
        if (MiniGameScoreManager* score = scoreManager.Get())
            score->AddScore(1);
        lastScorePos += generateGap;
        TryPlace();
    }
    OnRunningFrame(local);
}

void MiniGameScrollingFlow::Generate() {
    engine::Transform* layer = movingParent.Get();
    engine::Transform* start = startGeneratePoint.Get();
    if (!layer || !start || !obstaclePrefab || count_ >= kMaxCount)
        return;
    engine::GameObject* obstacle = engine::Instantiate(*obstaclePrefab, layer);
    // Placed in world space, while Place works in the layer's space. The two agree as long as the
    // layer is neither turned nor scaled.
    obstacle->transform()->SetPositionAndRotation(start->position() + Ahead() * lastGeneratePos,
                                                  engine::Quaternion::identity());
    obstacle->SetActive(true);
    OnGenerated(*obstacle);
    Push(obstacle);
    lastGeneratePos += generateGap;
    // Only a new obstacle changes the pool's size; a recycled one leaves and rejoins it at once.
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write(
            "minigame", fmt::format("{} obstacles {}", engine::PlayTrace::Quote(MiniGameKey()), count_));
}

void MiniGameScrollingFlow::TryPlace() {
    if (count_ < kMaxCount)
        Generate();
    else
        Place();
}

void MiniGameScrollingFlow::Place() {
    engine::Transform* start = startGeneratePoint.Get();
    if (count_ == 0 || !start)
        return;
    engine::GameObject* oldest = pool_[static_cast<size_t>(head_)].Get();
    head_ = (head_ + 1) % kMaxCount;
    // The oldest leaves the ring before Push puts it back as the newest. With head 9 and 10
    // entries, head wraps to 0 and the count drops to 9, so Push writes slot (0 + 9) % 10 = 9, the
    // one just freed.
    --count_;
    // A destroyed obstacle just drops out: no offset is used up, and the lower count makes the
    // next TryPlace build a new one.
    if (!oldest)
        return;
    oldest->transform()->SetLocalPosition(start->localPosition() + Ahead() * lastGeneratePos);
    lastGeneratePos += generateGap;
    OnRecycled(*oldest);
    Push(oldest);
}

void MiniGameScrollingFlow::Push(engine::GameObject* obstacle) {
    pool_[static_cast<size_t>((head_ + count_) % kMaxCount)] = obstacle;
    ++count_;
}

engine::GameObject* MiniGameScrollingFlow::Obstacle(int index) const {
    if (index < 0 || index >= count_)
        return nullptr;
    return pool_[static_cast<size_t>((head_ + index) % kMaxCount)].Get();
}

const std::string& MiniGameScrollingFlow::MiniGameKey() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const MiniGameScoreManager* score = scoreManager.Get();
    return score ? score->miniGameKey : none;
}

void MiniGameScrollingFlow::OnRoundStart() {
    // The start point is a child of the layer, so its local position is already in the space
    // Update measures in, and the first mark lies at the first obstacle.
    if (engine::Transform* start = startGeneratePoint.Get())
        lastScorePos = Progress(start->localPosition());
    ZuriSoundManager::PlayInGameBGM(bgmKey);
}

void MiniGameScrollingFlow::OnRoundOver() {
    ScreenShake::MediumShake();
}
