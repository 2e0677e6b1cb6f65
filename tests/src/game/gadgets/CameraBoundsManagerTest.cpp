// The room chooser: the pulse's frames after Init and after a respawn, one loop however often play
// starts, the room choice's rules (entered rooms by priority, held rooms, empty sets, hidden toast,
// tube cat), the first-room cut against the 0.9 s move, reset availability, "disable reset", and the
// check points the cat and the toast take from a room.

#include "game/gadgets/CameraBoundsManager.h"
#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class CameraBoundsManagerTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        agent = GameObject::Create("agent")->transform();
        GameObject* rig = GameObject::Create("rig");
        auto* vcam = rig->AddComponent<VirtualCamera>();
        vcam->follow = agent;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->AddComponent<Camera>();
        auto* brain = eye->AddComponent<CameraBrain>();
        auto* cameras = GameObject::Create("Camera Manager")->AddComponent<CameraManager>();
        cameras->cameraAgent = agent;
        cameras->normalCam = vcam;
        cameras->brain = brain;
        MakeBlock("Floor", {0, -1}, {200, 2});
    }

    // A room of 10 × 10 whose left edge is at x.
    CameraBounds* MakeRoom(const char* name, float x, bool allowReset = true) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({x + 5, 4, 0});
        auto* box = object->AddComponent<phys2d::BoxCollider2D>();
        box->SetSize({10, 10});
        box->SetIsTrigger(true);
        object->SetLayer(phys2d::PhysicsLayers::IgnoreRaycast);
        auto* room = object->AddComponent<CameraBounds>();
        room->boxCollider2D = box;
        room->allowPlayerReset = allowReset;
        return room;
    }
    PlayerCheckPoint* AddPoint(CameraBounds* room, PlayerCheckPoint::Type type, float x) {
        GameObject* object = GameObject::Create("Point", room->transform());
        object->transform()->SetPosition({x, 0.5f, 0});
        auto* point = object->AddComponent<PlayerCheckPoint>();
        point->PlayerType = type;
        room->checkPoints.emplace_back(point);
        return point;
    }
    void MakePlayers(Vector2 catAt, Vector2 toastAt) {
        cat = MakeCat(catAt);
        toast = MakeToast(toastAt);
        toast->isVisible = true;
        cat->playerToast = toast;
    }
    CameraBoundsManager* MakeManager() {
        return GameObject::Create("Camera Bounds Manager")->AddComponent<CameraBoundsManager>();
    }
    // Rooms entered, in order, with their frames.
    std::vector<std::pair<int64_t, std::string>> Entries() const {
        std::vector<std::pair<int64_t, std::string>> entries;
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.PlayerEnterCameraBounds")
                entries.emplace_back(record.frame, record.args);
        return entries;
    }
    std::vector<std::string> ResetAvailability() const {
        std::vector<std::string> values;
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.SetPlayerResetAvailable")
                values.push_back(record.args);
        return values;
    }
    // Init without its loop, so that a test runs each pulse itself.
    void InitWithoutLoop(CameraBoundsManager* manager) {
        manager->Init();
        manager->ResetTask();
    }

    Transform* agent = nullptr;
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CameraBoundsManagerTest, PulsesAFrameAfterInitAndEveryHalfSecondAndAFrame) {
    // Overlapping rooms: the cat never leaves the current one, so only the pulse decides.
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 8);
    CameraBounds* c = MakeRoom("C", 9);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    toast->isVisible = false;
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    const int64_t start = Time::frameCount();
    manager->Init();
    StepFrames(1);
    MoveTo(cat, {8.5f, 0.5f});
    StepUntil([&] { return Entries().size() == 2; }, 200);
    MoveTo(cat, {9.5f, 0.5f});
    StepUntil([&] { return Entries().size() == 3; }, 200);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, start + 1);
    EXPECT_EQ(entries[1].first, start + 34);
    EXPECT_EQ(entries[2].first, start + 67);
    EXPECT_EQ(entries[0].second, "\"" + a->gameObject()->name + "\"");
    EXPECT_EQ(entries[1].second, "\"" + b->gameObject()->name + "\"");
    EXPECT_EQ(entries[2].second, "\"" + c->gameObject()->name + "\"");
    EXPECT_EQ(manager->CurrentBounds(), c);
}

TEST_F(CameraBoundsManagerTest, LeavingTheCurrentRoomDecidesOnThatFrameWhileThePulseRuns) {
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 10);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    manager->Init();
    StepFrames(3);
    ASSERT_EQ(manager->CurrentBounds(), a);
    // The visible toast still holds the room: nothing is decided before the pulse.
    MoveTo(cat, {12, 0.5f});
    StepFrames(2);
    EXPECT_EQ(manager->CurrentBounds(), a);
    EXPECT_EQ(Entries().size(), 1u);
    // With neither left in it, the next frame decides.
    MoveTo(toast, {13, 0.5f});
    const int64_t left = Time::frameCount();
    StepFrames(1);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].first, left + 1);
    EXPECT_EQ(manager->CurrentBounds(), b);
    // In no room at all, the current room stays.
    MoveTo(cat, {40, 0.5f});
    MoveTo(toast, {40, 0.5f});
    StepFrames(40);
    EXPECT_EQ(manager->CurrentBounds(), b);
    EXPECT_EQ(Entries().size(), 2u);
    // Stopped (a kill), nothing is decided until play starts again.
    MoveTo(cat, {2, 0.5f});
    MoveTo(toast, {3, 0.5f});
    GameUtil::Dispatch(manager, GameEvent::KillPlayer);
    StepFrames(40);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(CameraBoundsManagerTest, PlayingAgainKeepsOneLoop) {
    MakeRoom("A", 0);
    MakeRoom("B", 8);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    manager->Init();
    StepFrames(10);
    const int64_t again = Time::frameCount();
    manager->Init();
    StepFrames(2);
    MoveTo(cat, {9, 0.5f});
    MoveTo(toast, {9.5f, 0.5f});
    StepUntil([&] { return Entries().size() == 2; }, 200);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].first, again + 34);
}

TEST_F(CameraBoundsManagerTest, TheFirstRoomIsACutAndTheNextAMove) {
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 10);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    InitWithoutLoop(manager);
    manager->Pulse();
    EXPECT_EQ(CameraManager::CamAgentPos().x, a->Origin().x);
    MoveTo(cat, {12, 0.5f});
    manager->Pulse();
    EXPECT_EQ(CameraManager::CamAgentPos().x, a->Origin().x);
    StepSeconds(0.45);
    EXPECT_GT(CameraManager::CamAgentPos().x, a->Origin().x);
    EXPECT_LT(CameraManager::CamAgentPos().x, b->Origin().x);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(CameraManager::CamAgentPos().x, b->Origin().x);
    EXPECT_TRUE(b->state);
    EXPECT_FALSE(a->state);
}

TEST_F(CameraBoundsManagerTest, TheRoomChoiceFollowsItsRules) {
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 10);
    CameraBounds* c = MakeRoom("C", 20);
    MakePlayers({22, 0.5f}, {12, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    InitWithoutLoop(manager);
    // Two unvisited rooms at once: the first of the room list.
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    // The cat walks into B; C is left: a held room that is current stays, with no event.
    MoveTo(cat, {13, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    EXPECT_EQ(Entries().size(), 1u);
    // The toast walks into a new room while the cat stays: the new room wins.
    MoveTo(toast, {2, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), a);
    // Both in no room: nothing changes.
    MoveTo(cat, {-20, 0.5f});
    MoveTo(toast, {-21, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), a);
    EXPECT_EQ(Entries().size(), 2u);
    // Compared with the rooms held before the gap: C is new and beats B, which A's visit had held.
    EXPECT_EQ(manager->PriorityOf(c), 0);
    MoveTo(cat, {22, 0.5f});
    MoveTo(toast, {12, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), c);
    EXPECT_EQ(manager->PriorityOf(c), 3);
    // A hidden toast does not count; without the cat counting nothing is chosen.
    toast->isVisible = false;
    manager->checkKitty = false;
    manager->ResetBounds();
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), nullptr);
    manager->checkKitty = true;
    // The tube body counts for the cat until the tube is left.
    GameObject* tube = GameObject::Create("Tube Cat");
    tube->transform()->SetPosition({2, 0.5f, 0});
    GameUtil::Dispatch(nullptr, GameEvent::TubeKittyActive, tube->transform());
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), a);
    GameUtil::Dispatch(nullptr, GameEvent::ExitTubeEntrance);
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), c);
}

TEST_F(CameraBoundsManagerTest, TheCatWalkingIntoTheToastsRoomEntersItWithoutLeavingItsOwn) {
    // Overlapping rooms A (0 to 10) and B (6 to 16); the toast lies where both overlap.
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 6);
    MakePlayers({2, 0.5f}, {8, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    InitWithoutLoop(manager);
    manager->Pulse();
    ASSERT_EQ(manager->CurrentBounds(), a) << "the first of the rooms held at once";
    // The cat into the overlap: both rooms were already held, by the toast, but the cat is in B now.
    MoveTo(cat, {7, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    ASSERT_EQ(Entries().size(), 2u);
    // Back into A alone, A was held by the cat all along: the camera stays with B and the toast.
    MoveTo(cat, {2, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    // The toast walking into A, which holds the cat, enters nothing.
    MoveTo(cat, {7, 0.5f});
    manager->Pulse();
    MoveTo(toast, {3, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(CameraBoundsManagerTest, ResetAvailabilityIsSentOnTheFirstRoomAndOnChanges) {
    MakeRoom("A", 0, true);
    MakeRoom("B", 10, true);
    MakeRoom("C", 20, false);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    toast->isVisible = false;
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    InitWithoutLoop(manager);
    manager->Pulse();
    MoveTo(cat, {12, 0.5f});
    manager->Pulse();
    MoveTo(cat, {22, 0.5f});
    manager->Pulse();
    EXPECT_EQ(ResetAvailability(), (std::vector<std::string>{"true", "false"}));
    // A kill stops and forgets the room; the respawn's first room sends again.
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    EXPECT_EQ(manager->CurrentBounds(), nullptr);
    manager->Pulse();
    EXPECT_EQ(ResetAvailability(), (std::vector<std::string>{"true", "false", "false"}));
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("disable reset"), nullptr);
    EXPECT_EQ(EventCount("GameEvent.DisableAllCameraBoundsReset"), 1);
    EXPECT_EQ(ResetAvailability().back(), "false");
    for (const Ref<CameraBounds>& room : manager->camBoundses)
        EXPECT_FALSE(room->allowPlayerReset);
}

TEST_F(CameraBoundsManagerTest, ARespawnRestartsThePulseAndItsFirstRoomIsACut) {
    CameraBounds* a = MakeRoom("A", 0);
    MakeRoom("B", 10);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    manager->Init();
    StepFrames(2);
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    StepSeconds(1.5);
    EXPECT_EQ(Entries().size(), 1u);
    const int64_t respawn = Time::frameCount();
    GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer);
    StepFrames(2);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].first, respawn + 1);
    EXPECT_EQ(manager->CurrentBounds(), a);
    EXPECT_EQ(CameraManager::CamAgentPos().x, a->Origin().x);
}

TEST_F(CameraBoundsManagerTest, CheckPointsComeFromTheRoomAndTheLaterPointWins) {
    CameraBounds* a = MakeRoom("A", 0);
    CameraBounds* b = MakeRoom("B", 10);
    PlayerCheckPoint* zuri = AddPoint(a, PlayerCheckPoint::Type::Zuri, 1);
    AddPoint(a, PlayerCheckPoint::Type::Toast, 2);
    PlayerCheckPoint* laterToast = AddPoint(a, PlayerCheckPoint::Type::Toast, 3);
    AddPoint(a, PlayerCheckPoint::Type::CopyCat, 4);
    MakePlayers({2, 0.5f}, {3, 0.5f});
    CameraBoundsManager* manager = MakeManager();
    StepFrames(1);
    InitWithoutLoop(manager);
    manager->Pulse();
    EXPECT_EQ(cat->CheckPoint.Get(), zuri);
    EXPECT_EQ(toast->CheckPoint.Get(), laterToast);
    // A room without points keeps the old ones.
    MoveTo(cat, {12, 0.5f});
    MoveTo(toast, {13, 0.5f});
    manager->Pulse();
    EXPECT_EQ(manager->CurrentBounds(), b);
    EXPECT_EQ(cat->CheckPoint.Get(), zuri);
    EXPECT_EQ(toast->CheckPoint.Get(), laterToast);
}

} // namespace
