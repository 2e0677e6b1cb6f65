/*
 * Exercises how scenes load, unload, become active and own their objects, and with them templates,
 * shared resources and searches by type. The fixture registers three small scenes whose builders
 * run only when a scene is loaded. Asynchronous requests are made first and finished by
 * StepFrames, so many tests look at the state on both sides of a frame. Recorder components write
 * their callbacks to the shared journal, and the tests read order and counts back from it.
 */
#include "Recorder.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

#include <algorithm>

using namespace engine;
using namespace coretest;

namespace {

class Scenes : public engine::testing::EngineTest {
protected:
    // The journal outlives a single test, so it is emptied here; entries left from an earlier test
    // would break the exact comparisons and counts.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        for (const char* name : {"A", "B", "C"})
            RegisterScene(name, [n = std::string(name)](Scene&) {
                // The builder runs at load time, after the loop has ended, so it holds its own
                // copy of the name. Scene A gets a root called "A root" whose recorder writes as
                // "A", hence entries such as "A.OnDestroy".
                GameObject::Create(n + " root")->AddComponent<Recorder>()->name = n;
            });
    }
    // Names come in the manager's own order, which the tests compare exactly. The holder of
    // persistent objects is not listed: after a single load with a kept object alive, the answer
    // is just C.
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i)->name);
        return names;
    }
};

// Both loads are requested in the same frame but finish one by one: A in the next frame, B in the
// one after. A stays the active scene when B arrives.
TEST_F(Scenes, AdditiveLoadCompletesInTheNextFrameOnePerFrame) {
    StepFrames(1);
    auto a = SceneManager::LoadSceneAsync("A");
    auto b = SceneManager::LoadSceneAsync("B");
    EXPECT_TRUE(HasLog("Load scene \"A\" (additive)", LogLevel::Debug));
    EXPECT_FALSE(a->isDone());
    StepFrames(1);
    EXPECT_TRUE(a->isDone());
    EXPECT_FALSE(b->isDone()) << "one operation per frame";
    StepFrames(1);
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "A") << "the first loaded scene is active";
    EXPECT_TRUE(HasLog("Scene \"B\" loaded", LogLevel::Info));
    // The scene was requested by its short name, yet its path is the full asset path. The next
    // test loads B by such a path, so either form names a scene.
    EXPECT_EQ(SceneManager::GetSceneByName("A")->path(), "Assets/Scenes/Tests/A.scene");
}

// B is requested second but with priority 5 against 0, so it takes the first frame and A waits for
// the second. The scene list follows the order of completion, not of request, which gives B, A.
TEST_F(Scenes, HigherPriorityCompletesFirst) {
    auto low = SceneManager::LoadSceneAsync("A", LoadSceneMode::Additive, 0);
    auto high = SceneManager::LoadSceneAsync("Assets/Scenes/Tests/B.scene", LoadSceneMode::Additive, 5);
    StepFrames(1);
    EXPECT_TRUE(high->isDone());
    EXPECT_FALSE(low->isDone());
    StepFrames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"B", "A"}));
}

// An unknown name needs no frame to fail: the caller still gets an operation, already done and
// marked failed. The synchronous call logs the same error again, so each call has its own
// ExpectError before it.
TEST_F(Scenes, UnknownSceneFailsAtOnce) {
    ExpectError("Scene \"Nope\" is not registered");
    auto op = SceneManager::LoadSceneAsync("Nope");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    ExpectError("Scene \"Nope\" is not registered");
    SceneManager::LoadScene("Nope");
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(Scenes, UnloadRemovesObjectsOverFramesAndMovesTheActiveScene) {
    LoadSceneNow("A");
    LoadSceneNow("B");
    StepFrames(1);
    // The reference turns false once the object is destroyed, which lets the test see the moment
    // of removal without touching a dead pointer. It still holds right after the request and is
    // empty one frame later.
    Ref<GameObject> rootA(GameObject::Find("A root"));
    auto op = SceneManager::UnloadSceneAsync("A");
    EXPECT_TRUE(HasLog("Unload scene \"A\"", LogLevel::Debug));
    EXPECT_TRUE(rootA);
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(rootA);
    EXPECT_EQ(Count("A.OnDestroy"), 1);
    // A was loaded first and so was active; when it goes, the remaining scene takes over.
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "B");
    EXPECT_TRUE(HasLog("Scene \"A\" unloaded", LogLevel::Info));
}

TEST_F(Scenes, SingleLoadReplacesEverySceneButTheHolder) {
    LoadSceneNow("A");
    LoadSceneNow("B");
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Recorder>()->name = "keeper";
    SceneManager::MarkPersistent(keeper);
    // Marking moves the object to the holder at once, with no frame in between. That is what
    // spares it when the single load clears A and B.
    EXPECT_EQ(keeper->scene(), SceneManager::holder());
    StepFrames(1);
    auto op = SceneManager::LoadSceneAsync("C", LoadSceneMode::Single);
    EXPECT_TRUE(HasLog("Load scene \"C\" (single)", LogLevel::Debug));
    StepFrames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "C");
    EXPECT_FALSE(keeper->removed());
    // The holder cannot be unloaded by name: the request is answered with an error, and the kept
    // object goes on updating in the frame that follows.
    ExpectError("is not loaded");
    SceneManager::UnloadSceneAsync("DontDestroyOnLoad");
    StepFrames(1);
    // Three frames were stepped since the object was made: one before the load, one that swapped
    // the scenes and one after the refused unload. A count of 3 shows that the swap cost it no
    // update and ran none twice.
    EXPECT_EQ(keeper->GetComponent<Recorder>()->updates, 3);
    // Shut down inside the test so that the journal can still be read afterwards. C's root is
    // destroyed in the same shutdown, and the kept object must come after it.
    ShutdownEngine();
    EXPECT_EQ(Journal().back(), "keeper.OnDestroy") << "the holder goes last";
}

// What a scene's objects make as they wake belongs to that scene, not to the active one, which an
// additive load may leave on a loading screen about to go; and an object the builder keeps across
// loads wakes and starts like the scene's own.
TEST_F(Scenes, WhatASceneMakesAsItWakesStaysWithItAndItsKeptObjectsWake) {
    struct Maker : Behaviour {
        // Runs while A is still the active scene, so an object placed by the active scene alone
        // would land in A.
        void Awake() override { GameObject::Create("made")->AddComponent<Recorder>()->name = "made"; }
    };
    RegisterScene("Level", [](Scene&) {
        GameObject::Create("level root")->AddComponent<Maker>();
        GameObject* keeper = GameObject::Create("kept");
        keeper->AddComponent<Recorder>()->name = "kept";
        SceneManager::MarkPersistent(keeper);
    });
    LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    StepFrames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "A");
    GameObject* made = GameObject::Find("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->scene(), SceneManager::GetSceneByName("Level"));
    // Removing A puts the ownership to the test: had the made object been placed there, it would
    // go too. The second frame leaves room for Start and Update to have run.
    SceneManager::UnloadSceneAsync("A");
    StepFrames(2);
    EXPECT_FALSE(made->removed());
    EXPECT_EQ(Count("made.Start"), 1);
    EXPECT_EQ(Count("kept.Awake"), 1);
    EXPECT_EQ(Count("kept.Start"), 1);
    EXPECT_GT(GameObject::Find("kept")->GetComponent<Recorder>()->updates, 0);
}

// A load asked for from Update does not take effect inside that call, even in its synchronous
// form. The scene is missing right after the call but present once the same frame has ended.
TEST_F(Scenes, SynchronousLoadInsideAFrameActsInTheSceneStep) {
    struct Loader : Behaviour {
        void Update() override {
            if (Time::frameCount() == 2) {
                SceneManager::LoadScene("A", LoadSceneMode::Additive);
                loadedDuringUpdate = SceneManager::GetSceneByName("A") != nullptr;
            }
        }
        // Starts as true so that the test also fails if Update never reaches frame 2; only the
        // check made there can turn it false.
        bool loadedDuringUpdate = true;
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    StepFrames(2);
    EXPECT_FALSE(loader->loadedDuringUpdate);
    EXPECT_NE(SceneManager::GetSceneByName("A"), nullptr);
}

// A refused mark changes nothing: the error is logged and the child keeps its parent.
TEST_F(Scenes, MarkingANonRootIsRefused) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    ExpectError("Only a root object");
    SceneManager::MarkPersistent(child);
    EXPECT_EQ(child->transform()->parent(), root->transform());
}

// An object's scene follows its new parent, so B is left with no roots once its only one moves
// under A's. Detaching it later makes it a root of A, not of B.
TEST_F(Scenes, ReparentingARootMovesItToTheParentsScene) {
    Scene* a = LoadSceneNow("A");
    Scene* b = LoadSceneNow("B");
    GameObject* rootB = GameObject::Find("B root");
    GameObject* rootA = GameObject::Find("A root");
    rootB->transform()->SetParent(rootA->transform());
    EXPECT_EQ(rootB->scene(), a);
    EXPECT_EQ(b->rootCount(), 0);
    rootB->transform()->SetParent(nullptr);
    EXPECT_EQ(rootB->scene(), a) << "unparenting keeps the scene";
}

TEST_F(Scenes, TemplatesBuildWholeBeforeAwake) {
    Template::Register("Prefabs/Crate", "Crate", [](GameObject& go) {
        go.AddComponent<Recorder>()->name = "crate";
        GameObject::Create("lid", go.transform())->AddComponent<Recorder>()->name = "lid";
        // Runs while the copy is being built. The recorders of both parent and lid exist by now,
        // but no callback may have been written yet.
        EXPECT_TRUE(Journal().empty());
    });
    auto crate = Template::Load("Prefabs/Crate");
    ASSERT_TRUE(crate);
    GameObject* copy = Instantiate(*crate, Vector3(1, 2, 3), Quaternion::identity());
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    // Waking starts once the whole tree stands, parent before child, and each component gets
    // OnEnable straight after its own Awake.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
    // A missing template is an ordinary answer, null with a warning, so no ExpectError is needed.
    EXPECT_EQ(Template::Load("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(HasLog("Resource \"Prefabs/Missing\" not found", LogLevel::Warning));
}

// A singleton asked for while a scene or a copy is being built leaves it for the holder before it
// wakes; it wakes with what was built, first, so its Start runs before theirs: a service the builder
// asked for (the settings and their language) is up before the built objects use it.
TEST_F(Scenes, ObjectsKeptWhileBuildingWakeFirstWithTheSceneOrTheCopy) {
    const auto keep = [](const std::string& name) {
        GameObject* kept = GameObject::Create(name);
        kept->AddComponent<Recorder>()->name = name;
        SceneManager::MarkPersistent(kept);
    };
    RegisterScene("Level", [keep](Scene&) {
        // Made before the kept object, so plain creation order would wake "level" first. The
        // comparisons below therefore prove that kept objects are put ahead.
        GameObject::Create("level root")->AddComponent<Recorder>()->name = "level";
        keep("settings");
    });
    Template::Register("Prefabs/Lamp", "Lamp", [keep](GameObject& go) {
        go.AddComponent<Recorder>()->name = "lamp";
        keep("sound");
    });
    LoadSceneNow("Level");
    StepFrames(1);
    EXPECT_LT(IndexOf("settings.Awake"), IndexOf("level.Awake"));
    EXPECT_LT(IndexOf("settings.Start"), IndexOf("level.Start"));
    EXPECT_EQ(Count("settings.Start"), 1);

    // A copy made in play, outside any scene load.
    Instantiate(*Template::Load("Prefabs/Lamp"), nullptr);
    StepFrames(1);
    EXPECT_EQ(Count("sound.Awake"), 1);
    EXPECT_EQ(Count("sound.Start"), 1);
    EXPECT_LT(IndexOf("sound.Start"), IndexOf("lamp.Start"));
    EXPECT_GT(GameObject::Find("sound")->GetComponent<Recorder>()->updates, 0);

    // Made outside a build, a kept object woke when it was made and is not woken again.
    keep("late");
    // Loading A runs another build and wakes its objects. The count must stay at 1, which shows
    // that "late" is not queued with them.
    LoadSceneNow("A");
    EXPECT_EQ(Count("late.Awake"), 1);
}

// The factory runs once per path, and later loads return the same pointer. Asking for a path with
// the wrong type gives null and a warning instead of a miscast object.
TEST_F(Scenes, ResourcesGiveOneInstancePerPath) {
    struct Settings {
        int value = 7;
    };
    int made = 0;
    Resources::Register<Settings>("Settings/A", [&made] {
        ++made;
        return std::make_shared<Settings>();
    });
    Resources::Register<Settings>("Settings/B", [] { return std::make_shared<Settings>(Settings{9}); });
    EXPECT_EQ(Resources::Load<Settings>("Settings/A"), Resources::Load<Settings>("Settings/A"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Resources::Load<int>("Settings/A"), nullptr);
    EXPECT_TRUE(HasLog("is not a", LogLevel::Warning));
    auto all = Resources::LoadAll<Settings>("Settings");
    ASSERT_EQ(all.size(), 2u);
    // B was registered with 9 in place of the default 7, so this value tells which of the two
    // instances came second.
    EXPECT_EQ(all[1]->value, 9);
}

// The engine keeps each searched-for type's live instances from its first search on: the kept
// answer must stay the one a fresh pass over every component gives, through every way a component
// comes, goes, sleeps and wakes.
TEST_F(Scenes, TypeSearchesFollowCreationRemovalActivationAndUnload) {
    // Searching before any recorder exists starts the kept lists for Recorder and Behaviour, so
    // everything made below has to be added to them as it comes. LateRecorder and EarlyRecorder
    // are first searched for much later.
    EXPECT_TRUE(GameObject::FindObjectsOfType<Recorder>(true).empty());
    EXPECT_EQ(GameObject::FindObjectOfType<Behaviour>(true), nullptr);
    Scene* a = LoadSceneNow("A");
    Scene* b = LoadSceneNow("B");
    auto* rootA = GameObject::FindObjectsOfType<Recorder>()[0];
    auto* rootB = GameObject::FindObjectsOfType<Recorder>()[1];
    ASSERT_EQ(rootA->gameObject()->scene(), a);
    ASSERT_EQ(rootB->gameObject()->scene(), b);
    // New objects go to the active scene, so switching it decides what the later unload takes:
    // parent, child and late go to A, while "in b" and the numbered objects go to B.
    SceneManager::SetActiveScene(a);
    GameObject* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform())->AddComponent<Recorder>();
    auto* late = GameObject::Create("late")->AddComponent<LateRecorder>();
    SceneManager::SetActiveScene(b);
    auto* inB = GameObject::Create("in b")->AddComponent<Recorder>();
    GameObject* kept = GameObject::Create("kept");
    auto* held = kept->AddComponent<EarlyRecorder>();
    SceneManager::MarkPersistent(kept);
    // Made and removed at once, more of them than the kept list's holes before it closes them.
    std::vector<Recorder*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(GameObject::Create(fmt::format("made {}", i))->AddComponent<Recorder>());
    for (int i = 0; i < 40; ++i)
        if (i % 8 != 3)
            GameObject::DestroyImmediate(made[size_t(i)]->gameObject());
    using Recorders = std::vector<Recorder*>;
    using Behaviours = std::vector<Behaviour*>;
    const Recorders survivors{made[3], made[11], made[19], made[27], made[35]};
    // The expected order is that of creation, across scenes. Late and held are absent because they
    // are not found as Recorders, though the Behaviour search below does find them.
    Recorders all{rootA, rootB, child, inB};
    all.insert(all.end(), survivors.begin(), survivors.end());
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(), all);

    // Putting the parent to sleep hides the child from the default search but not from the one
    // that includes inactive objects. On waking, the child returns to its old place in the order,
    // not to the end.
    parent->SetActive(false);
    Recorders awake = all;
    awake.erase(std::find(awake.begin(), awake.end(), child));
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(), awake);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true), all);
    parent->SetActive(true);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(), all);

    // A type searched for only now reads the same as the kept one.
    EXPECT_EQ(GameObject::FindObjectsOfType<LateRecorder>(), (std::vector<LateRecorder*>{late}));
    EXPECT_EQ(GameObject::FindObjectOfType<EarlyRecorder>(), held);
    Behaviours behaviours{rootA, rootB, child, late, inB, held};
    behaviours.insert(behaviours.end(), survivors.begin(), survivors.end());
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>(), behaviours);

    // A component removed alone, and one marked and removed after the frame.
    GameObject::DestroyImmediate(survivors[0]);
    // Only marked for now, so it goes at the end of the frame; the search before that frame must
    // still give the first recorder.
    GameObject::Destroy(inB);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), rootA);
    StepFrames(1);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(),
              (Recorders{rootA, rootB, child, made[11], made[19], made[27], made[35]}));

    // Unloading A takes its root, the parent's child and the late one; the holder keeps its own.
    SceneManager::UnloadSceneAsync("A");
    StepFrames(1);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true),
              (Recorders{rootB, made[11], made[19], made[27], made[35]}));
    EXPECT_TRUE(GameObject::FindObjectsOfType<LateRecorder>(true).empty());
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>(true),
              (Behaviours{rootB, held, made[11], made[19], made[27], made[35]}));
    // The kept list for this type has just become empty; a component made afterwards must still
    // enter it.
    auto* fresh = GameObject::Create("fresh")->AddComponent<LateRecorder>();
    EXPECT_EQ(GameObject::FindObjectOfType<LateRecorder>(), fresh);
}

} // namespace
