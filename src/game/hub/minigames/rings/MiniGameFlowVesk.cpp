/*
 * Runs the ring round on top of MiniGameFlow. Update waits for a press, then in each frame of play
 * may spawn a ring, lets KillTest decide at most one outcome and shortens the interval. The list
 * veskThreats holds the rings still in play: GenerateThreat appends to it, and an entry leaves
 * when its ring is broken or has finished closing. A death is reported through the game-over
 * event, and OnRoundOver freezes the rings that remain.
 */
#include "game/hub/minigames/rings/MiniGameFlowVesk.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/rings/VeskThreat.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/touch/TouchControllerHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kDegToRad = 0.017453292f;
// Room reserved up front, not a limit. With the defaults a ring closes for 3 s and the gap stays
// at 2 s or more, so only about two are in play together.
constexpr size_t kRingsKept = 16;

} // namespace

const engine::ListenerTable& MiniGameFlowVesk::Listeners() const {
    using F = MiniGameFlowVesk;
    static const engine::ListenerTable table = WithFrame({
        engine::On<&F::OnPlayerAssemblePro>("OnPlayerAssemblePro", {GameEvent::PlayerAssemblePro}),
    });
    return table;
}

MiniGameFlowVesk::MiniGameFlowVesk() {
    rules.useDirectionalJump = false;
    rules.controlScheme = TouchControllerScheme::Assemble;
}

void MiniGameFlowVesk::Start() {
    veskThreats.reserve(kRingsKept);
    if (!input)
        input = ZuriInputManager::GetInstance();
    MiniGameFlow::Start();
}

void MiniGameFlowVesk::SetMusic() {
    ZuriSoundManager::StopBGM();
}

void MiniGameFlowVesk::OnReady() {
    if (ZuriPlayerManager* players = playerManager.Get())
        if (PlayerZuri* cat = players->playerZuri()) {
            cat->InitAssembleState(1);
            if (PlayerZuriState* state = cat->ZuriState())
                state->MuteSFXForAWhile(std::numeric_limits<float>::infinity());
        }
    // Update leaves both values alone while the round is waiting, so the shrinking counts from the
    // start of play and not from here.
    threatElapsedTime = 0;
    threatGap = threatGapRange.y;
}

bool MiniGameFlowVesk::StartPressed() const {
    const ZuriInputManager* keys = input.Get();
    return keys && (keys->IsJumpButtonDown() || keys->IsDisassembleButtonDown() || keys->IsMoveLeft() ||
                    keys->IsMoveRight());
}

void MiniGameFlowVesk::Update() {
    if (roundState() == RoundState::Waiting) {
        if (StartPressed())
            StartRound();
        // Returns on the starting frame too, so spawning and the kill test begin with the next
        // one.
        return;
    }
    // 1. A ring when its time has come, then the one decision of the frame.
    if (!isGameOvered()) {
        if (engine::Time::time() - lastGenerateTime > threatGap)
            GenerateThreat();
        KillTest();
    }
    // 2. The interval keeps shrinking after the end too.
    threatElapsedTime += engine::Time::deltaTime();
    // With a range of {2, 4} over 30 s, 15 s gives a share of 0.5 and a gap of 4 - 2 * 0.5 = 3 s;
    // the clamp holds the gap at 2 s from 30 s on.
    const float share = std::clamp(threatElapsedTime / threatGapChangeTime, 0.0f, 1.0f);
    threatGap = threatGapRange.y + (threatGapRange.x - threatGapRange.y) * share;
}

VeskThreat* MiniGameFlowVesk::GenerateThreat() {
    // Stamped before the checks below, so a missing template or ring component costs one interval
    // instead of a new attempt every frame.
    lastGenerateTime = engine::Time::time();
    if (!veskThreatPrefab)
        return nullptr;
    engine::GameObject* object = engine::Instantiate(*veskThreatPrefab, spawnRoot.Get());
    object->SetActive(true);
    auto* ring = object->GetComponent<VeskThreat>();
    if (!ring) {
        engine::Destroy(object);
        return nullptr;
    }
    const engine::Vector2 facing = engine::Random::insideUnitCircle().normalized();
    ring->SetFacing({facing.x, facing.y, 0});
    // Must come before TweenRadius, which starts from the ring's current radius.
    ring->SetRadius(outRadius);
    ring->SetThreatAngle(GameUtil::Random(angleRange));
    veskThreats.emplace_back(ring);
    engine::Ref<MiniGameFlowVesk> self(this);
    engine::Ref<VeskThreat> closing(ring);
    ring->TweenRadius(inRadius).SetTime(radiusShrinkTime).SetOnComplete([self, closing] {
        // A ring that closes fully without being broken scores nothing: it leaves the list first,
        // then its object is destroyed.
        if (MiniGameFlowVesk* live = self.Get())
            live->RemoveThreat(closing.Get());
        if (VeskThreat* gone = closing.Get())
            engine::Destroy(gone->gameObject());
    });
    return ring;
}

void MiniGameFlowVesk::RemoveThreat(const VeskThreat* threat) {
    // Also sweeps out entries whose ring no longer exists, so a null argument does just that
    // sweep.
    std::erase_if(veskThreats,
                  [threat](const engine::Ref<VeskThreat>& ring) { return !ring || ring.Get() == threat; });
}

// Compares squared distances from spawnRoot with each ring's squared radius. The cat is tested
// before the toast, so when both are outside the same ring the cat's death is the outcome.
void MiniGameFlowVesk::KillTest() {
    ZuriPlayerManager* players = playerManager.Get();
    engine::Transform* centre = spawnRoot.Get();
    if (!players || !centre)
        return;
    PlayerZuri* cat = players->playerZuri();
    PlayerToast* toast = players->playerToast();
    if (!cat || !toast)
        return;
    const engine::Vector3 c = centre->position();
    const engine::Vector3 toToast = toast->transform()->position() - c;
    const float dc = (cat->transform()->position() - c).sqrMagnitude();
    const float dt = toToast.sqrMagnitude();
    // A unit vector, so its dot product with the ring's up is the cosine of the angle between
    // them. For a half-opening of 30 degrees the bound is 0.866: a toast 20 degrees off the facing
    // gives 0.94 and breaks the ring, one at 40 degrees gives 0.77 and dies.
    const engine::Vector3 u = toToast.normalized();
    const bool visible = toast->isVisible;
    for (size_t i = 0; i < veskThreats.size(); ++i) {
        VeskThreat* ring = veskThreats[i].Get();
        if (!ring)
            continue;
        const float r = ring->Radius();
        if (dc > r * r) {
            cat->Kill();
            GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
            return;
        }
        // A toast that is hidden or still inside this ring leaves the decision to the next ring.
        if (!visible || dt <= r * r)
            continue;
        // Strict: a toast exactly at the opening's edge meets the solid part.
        if (std::cos(ring->threatAngle * kDegToRad) < engine::Vector3::Dot(u, ring->transform()->up())) {
            // Erased before Hit because a broken ring lives on while it fades; still listed, it
            // would be judged against the same toast again next frame.
            veskThreats.erase(veskThreats.begin() + static_cast<std::ptrdiff_t>(i));
            ring->Hit();
            if (MiniGameScoreManager* score = scoreManager.Get())
                score->AddScore(1);
            if (ToastController* body = toast->toastController())
                body->AddHorizontalForce(GameUtil::RandomSign() * GameUtil::Random(horizonForceRange));
        } else {
            toast->Kill();
            GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
        }
        return;
    }
}

void MiniGameFlowVesk::OnRoundStart() {
    // A stamp in the future delays the first ring by startDelay plus the gap. With the defaults
    // the gap has shrunk to 3.5 s by then, so the ring comes about 4 + 3.5 = 7.5 s in.
    lastGenerateTime = engine::Time::time() + startDelay;
    ZuriSoundManager::PlayBossBGM();
}

void MiniGameFlowVesk::OnRoundOver() {
    for (const engine::Ref<VeskThreat>& ring : veskThreats)
        if (VeskThreat* live = ring.Get())
            live->Stop();
    ScreenShake::MediumShake();
}

void MiniGameFlowVesk::OnPlayerAssemblePro() {
    if (!isGameStarted())
        return;
    if (MiniGameScoreManager* score = scoreManager.Get())
        score->AddScore(1);
}
