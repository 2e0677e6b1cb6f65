/*
 * Follows objects and components from creation to removal and checks which callbacks they get, in
 * which order and in which frame. Recorders write "object.Callback" entries into a shared journal,
 * which the tests clear at the point of interest and compare after stepping frames. Two kinds of
 * removal run through the tests: Destroy marks its target, which lives on until the destroy step
 * late in the frame, while DestroyImmediate removes it before returning. Execution order, lookups,
 * references, parenting, application callbacks and removal observers are checked against the same
 * rules.
 */
#include "Recorder.h"
#include "support/EngineTest.h"

#include "support/EngineTest.h"
#include <algorithm>

using namespace engine;
using namespace coretest;

namespace {

// Empties the shared journal after the base set-up, so that entries of an earlier test cannot leak
// into this one.
class Lifecycle : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

// Entries of one object, in journal order. The dot is part of the prefix, so "a" does not also
// pick up an object called "ab".
std::vector<std::string> Only(const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.rfind(name + ".", 0) == 0)
            out.push_back(e);
    return out;
}

// The first check comes before any frame, which shows that AddComponent itself runs Awake and
// OnEnable. Start waits for the first frame and runs once, ahead of Update.
TEST_F(Lifecycle, AwakeAndOnEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    StepFrames(2);
    EXPECT_EQ(Only("a"), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                   "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

// The child's own flag stays true while its parent is inactive. Callbacks depend on the whole
// chain of parents, so they come only when the parent is activated.
TEST_F(Lifecycle, InactiveObjectsGetNothingUntilActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* recorder = child->AddComponent<Recorder>();
    StepFrames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // The callbacks held back so far run inside SetActive, without a frame in between.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(recorder->updates, 1);

    Journal().clear();
    parent->SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable"}));
    // Disabled while already inactive, so there is no second OnDisable. Reactivating the parent
    // then gives no OnEnable, as the component's own flag is off.
    recorder->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable"})) << "a disabled component stays quiet";
    recorder->SetEnabled(true);
    EXPECT_EQ(Journal().back(), "c.OnEnable");
    // The journal was cleared after the first activation, so 0 means that neither activating nor
    // enabling again repeated Awake.
    EXPECT_EQ(Count("c.Awake"), 0) << "Awake runs once in a life";
}

// Awake depends on the object being active, OnEnable and Start also on the component being
// enabled. The first frame therefore gives no Start, which follows once SetEnabled has turned the
// component on.
TEST_F(Lifecycle, DisabledComponentIsAwakenedButNotEnabled) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* recorder = parent->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake"}));
    StepFrames(1);
    EXPECT_EQ(Count("p.Start"), 0);
    recorder->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Only("p"),
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

// While a scene is being built, callbacks are held back, unlike with AddComponent outside of one.
// On activation all objects wake, parents before children, and only then does one start.
TEST_F(Lifecycle, SceneActivationGivesEveryAwakeBeforeAnyStart) {
    RegisterScene("Two", [](Scene&) {
        auto* a = GameObject::Create("a");
        a->AddComponent<Recorder>();
        auto* b = GameObject::Create("b", a->transform());
        b->AddComponent<Recorder>();
        EXPECT_TRUE(Journal().empty()) << "nothing wakes while the scene is built";
    });
    LoadSceneNow("Two");
    StepFrames(1);
    size_t lastWake = std::max(IndexOf("b.OnEnable"), IndexOf("a.OnEnable"));
    // Needed before the comparison below: npos is the largest size_t, so a missing Start would
    // pass as later than any wake.
    ASSERT_NE(IndexOf("a.Start"), std::string::npos);
    EXPECT_LT(lastWake, IndexOf("a.Start"));
    EXPECT_LT(IndexOf("a.Awake"), IndexOf("b.Awake")) << "pre-order";
}

// Two cases of Destroy before a frame. An object that has not started gets neither Start nor
// Update, just OnDisable and OnDestroy; one that has started still goes through that frame's
// updates first.
TEST_F(Lifecycle, MarkedObjectNeverStartsButMarkedStartedOneStillUpdatesThatFrame) {
    GameObject* early = GameObject::Create("early");
    auto* recorder = early->AddComponent<Recorder>();
    GameObject::Destroy(early);
    StepFrames(2);
    EXPECT_EQ(Only("early"), (std::vector<std::string>{"early.Awake", "early.OnEnable", "early.OnDisable",
                                                       "early.OnDestroy"}));
    (void)recorder;

    GameObject* late = GameObject::Create("late");
    late->AddComponent<Recorder>();
    StepFrames(1);
    Journal().clear();
    GameObject::Destroy(late);
    // Destroy has only marked it; the removal comes in the next frame's destroy step.
    EXPECT_FALSE(late->removed());
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late.Update", "late.LateUpdate", "late.OnDisable",
                                                   "late.OnDestroy"}));
}

// Children go before their parent and the last sibling first, so root, which has been awake
// longest, is the last to hear OnDestroy.
TEST_F(Lifecycle, RemovalGoesChildrenFirstLastChildFirstAndRefsGoNoneAfterTheDestroyStep) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Recorder>();
    GameObject* first = GameObject::Create("first", root->transform());
    first->AddComponent<Recorder>();
    GameObject* second = GameObject::Create("second", root->transform());
    second->AddComponent<Recorder>();
    StepFrames(1);
    Journal().clear();

    Ref<GameObject> ref(root);
    Ref<Recorder> componentRef(first->GetComponent<Recorder>());
    GameObject::Destroy(root);
    EXPECT_TRUE(ref) << "still alive until the destroy step";
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    // Skips the Update and LateUpdate of the three recorders, six entries, which still run because
    // the tree is only marked.
    std::vector<std::string> removal(Journal().begin() + 6, Journal().end());
    EXPECT_EQ(removal, (std::vector<std::string>{"second.OnDisable", "second.OnDestroy", "first.OnDisable",
                                                 "first.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
    // Testing or comparing an expired Ref is allowed, but reaching through it throws instead of
    // touching removed memory.
    EXPECT_THROW((void)ref->name, MissingReference);
}

// A removed object still held in memory splits in two: its plain data can be read, whereas calls
// that need its place in the engine throw.
TEST_F(Lifecycle, EngineStateOfRemovedObjectThrowsWhilePlainFieldsStayReadable) {
    GameObject* go = GameObject::Create("gone");
    auto* recorder = go->AddComponent<Recorder>();
    // The raw pointers below are read after a frame has passed, so both the object and the
    // component must be held for that long.
    auto keepObject = KeepAlive(go);
    auto keepComponent = KeepAlive(recorder);
    GameObject::DestroyImmediate(go);
    StepFrames(1); // the removed memory would be freed here without the keep-alives
    EXPECT_TRUE(go->removed());
    EXPECT_EQ(go->name, "gone");
    EXPECT_EQ(recorder->updates, 0);
    EXPECT_THROW(recorder->gameObject(), MissingReference);
    EXPECT_THROW(recorder->transform(), MissingReference);
    EXPECT_THROW(go->transform(), MissingReference);
    EXPECT_THROW(go->AddComponent<Recorder>(), MissingReference);
    EXPECT_THROW(go->SetActive(false), MissingReference);
    EXPECT_THROW(go->GetComponent<Recorder>(), MissingReference);
    // Looks only at the message. That the call throws at all is checked above; if it did not, this
    // block would pass without a word.
    try {
        recorder->transform();
    } catch (const MissingReference& error) {
        EXPECT_NE(std::string(error.what()).find("gone"), std::string::npos) << "names the object";
    }
}

// The second Destroy finds the component already marked and changes nothing, so OnDestroy runs
// once. The object itself stays.
TEST_F(Lifecycle, DestroyingAComponentAloneAndTwiceIsSafe) {
    GameObject* go = GameObject::Create("x");
    auto* recorder = go->AddComponent<Recorder>();
    Destroy(recorder);
    Destroy(recorder);
    StepFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count("x.OnDestroy"), 1);
    // The transform counts as a component, so an object with nothing else on it has a size of 1.
    EXPECT_EQ(go->components().size(), 1u) << "only the transform stays";
}

// b is marked by a's OnDestroy while the destroy step is already running. It must go in that same
// step: only one frame is run before the check.
TEST_F(Lifecycle, DestroyDuringRemovalJoinsTheStep) {
    struct Chain : Behaviour {
        Ref<GameObject> other;
        void OnDestroy() override { Destroy(other.Get()); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->other = b;
    Ref<GameObject> refB(b);
    Destroy(a);
    StepFrames(1);
    EXPECT_FALSE(refB);
}

// An OnDisable that adds a component changes the object in the middle of its removal. The late
// component must be removed as well, or the frame loop would be left with an entry for an object
// that is gone.
TEST_F(Lifecycle, AComponentAddedWhileItsObjectIsRemovedIsRemovedWithIt) {
    struct Helper : Behaviour {
        void Update() override {}
        void OnDestroy() override { Journal().push_back("helper.OnDestroy"); }
    };
    // A disable that fetches a helper component from its own object, as token holders do.
    struct FetchesOnDisable : Behaviour {
        void Update() override {}
        void OnDisable() override { gameObject()->AddComponent<Helper>(); }
    };
    // Each round leaves one helper alive on "later", which writes nothing, and removes the one
    // added during the removal. Three rounds thus give exactly three entries.
    for (int round = 0; round < 3; ++round) {
        GameObject* go = GameObject::Create("x");
        go->AddComponent<FetchesOnDisable>();
        GameObject::Create("later")->AddComponent<Helper>();
        DestroyImmediate(go);
        // The frame loop walks its lists again: none may still hold the helper.
        StepFrames(2);
    }
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "helper.OnDestroy"), 3);
}

// Created in the order late, a, early, b. Execution order decides first, and a and b, which share
// the default order, keep the order of their creation.
TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
    GameObject::Create("late")->AddComponent<LateRecorder>();
    GameObject::Create("a")->AddComponent<Recorder>();
    GameObject::Create("early")->AddComponent<EarlyRecorder>();
    GameObject::Create("b")->AddComponent<Recorder>();
    StepFrames(1);
    std::vector<std::string> updates;
    for (auto& e : Journal())
        if (e.find(".Update") != std::string::npos)
            updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "a.Update", "b.Update", "late.Update"}));
}

// Update entries of all objects in journal order. The dot before the name keeps "x.LateUpdate"
// out, as it does not contain ".Update".
std::vector<std::string> Updates() {
    std::vector<std::string> updates;
    for (auto& e : Journal())
        if (e.find(".Update") != std::string::npos)
            updates.push_back(e);
    return updates;
}

// Names in sibling order, as the transform numbers its children.
std::vector<std::string> ChildNames(const GameObject& parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent.transform()->childCount(); ++i)
        names.push_back(parent.transform()->GetChild(i)->gameObject()->name);
    return names;
}

// Mixes immediate and marked removals from the front, middle and end of eight siblings, and adds
// one in between. Both the list of siblings and the list of callbacks must close their gaps
// without changing the order of the rest.
TEST_F(Lifecycle, RemovingInAnyOrderKeepsTheOthersInOrderAndTheirCallbacksInTheirs) {
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> children;
    for (int i = 0; i < 8; ++i) {
        GameObject* child = GameObject::Create("c" + std::to_string(i), parent->transform());
        // c1, c4 and c7 run late, so that the callback list holds two orders.
        if (i % 3 == 1)
            child->AddComponent<LateRecorder>();
        else
            child->AddComponent<Recorder>();
        children.push_back(child);
    }
    StepFrames(1);
    // Without c2 and c4 the siblings are c0, c1, c3, c5, c6 and c7, which puts c6 at index 4.
    GameObject::DestroyImmediate(children[2]);
    GameObject::DestroyImmediate(children[4]);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c0", "c1", "c3", "c5", "c6", "c7"}));
    EXPECT_EQ(children[6]->transform()->GetSiblingIndex(), 4);
    // A later order's entries move when an earlier order's are added before them.
    GameObject::Create("c8", parent->transform())->AddComponent<Recorder>();
    GameObject::Destroy(children[0]);
    GameObject::Destroy(children[7]);
    GameObject::Destroy(children[1]->GetComponent<LateRecorder>());
    // c5 is gone at once. c0, c7 and the recorder on c1 are merely marked, so they still update in
    // the frame below.
    GameObject::DestroyImmediate(children[5]);
    // Cleared after the removals, so that the list below holds nothing but the updates of the
    // coming frame.
    Journal().clear();
    StepFrames(1);
    // c1 is still a child, as only its recorder was destroyed. It no longer appears among the
    // updates of the following frame.
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c1", "c3", "c6", "c8"}));
    EXPECT_EQ(Updates(), (std::vector<std::string>{"c0.Update", "c3.Update", "c6.Update", "c8.Update",
                                                   "c1.Update", "c7.Update"}))
        << "the late ones last; what is marked updates until the destroy step";
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"c3.Update", "c6.Update", "c8.Update"}));
    // Removing the parent takes the remaining children and their recorders with it, so the next
    // frame has nothing to update.
    GameObject::DestroyImmediate(parent);
    Journal().clear();
    StepFrames(1);
    EXPECT_TRUE(Updates().empty());
}

// Creates one object from inside an Update, and only once armed, so that the first frame can start
// everything undisturbed.
class Adder : public Behaviour {
public:
    void Update() override {
        Journal().push_back(Tag(*this, "Update"));
        if (armed && !added) {
            added = true;
            GameObject::Create("added")->AddComponent<Recorder>();
        }
    }
    bool armed = false;
    bool added = false;
};

// Removes one object and disables another component from inside its own Update. Both are held as
// Refs, so once the victim is gone the test on it is false and the removal is not repeated.
class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    Ref<Behaviour> disableMe;
    void Update() override {
        Journal().push_back(Tag(*this, "Update"));
        if (victim)
            GameObject::DestroyImmediate(victim.Get());
        if (disableMe)
            disableMe->SetEnabled(false);
    }
};

// The frame's walk must cope with changes made by the callbacks it runs. The killer is created
// first and so updates before the others; what it removes or disables is skipped in the same
// frame, while what the adder creates has to wait for the next.
TEST_F(Lifecycle, WalksUseASnapshot) {
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>();
    GameObject* sleeper = GameObject::Create("sleeper");
    auto* sleeperRecorder = sleeper->AddComponent<Recorder>();
    auto* adder = GameObject::Create("adder")->AddComponent<Adder>();
    // Needed before arming: the objects must already have started, so that a missing Update can
    // only come from the killer.
    StepFrames(1); // everything starts
    Journal().clear();
    adder->armed = true;
    killer->victim = victim;
    killer->disableMe = sleeperRecorder;
    StepFrames(1);
    EXPECT_EQ(Count("victim.Update"), 0) << "removed before its turn";
    EXPECT_EQ(Count("sleeper.Update"), 0) << "disabled before its turn";
    EXPECT_EQ(Count("added.Update"), 0) << "added during the walk";
    StepFrames(1);
    EXPECT_EQ(Count("added.Start"), 1);
    EXPECT_EQ(Count("added.Update"), 1);
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// "bad" is created first and updates first, so the one Update of "good" proves that the walk went
// on after the exception.
TEST_F(Lifecycle, AThrowingCallbackIsOneErrorAndTheWalkGoesOn) {
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* good = GameObject::Create("good")->AddComponent<Recorder>();
    // Announced before the frame that logs it. The text names the component's type, the callback
    // and the object.
    ExpectError("Thrower.Update on \"bad\" threw: boom");
    StepFrames(1);
    EXPECT_EQ(good->updates, 1);
    EXPECT_EQ(CountLogs("boom", LogLevel::Error), 1);
}

// Reaching through a Ref to a removed object throws, and the walk handles this like any other
// exception from a callback: it is logged and leaves StepFrames to return normally.
TEST_F(Lifecycle, MissingReferenceInACallbackIsLogged) {
    struct Toucher : Behaviour {
        Ref<GameObject> target;
        void Update() override { target->SetActive(true); }
    };
    GameObject* target = GameObject::Create("target");
    auto* toucher = GameObject::Create("toucher")->AddComponent<Toucher>();
    toucher->target = target;
    GameObject::DestroyImmediate(target);
    ExpectError("Toucher.Update on \"toucher\" threw");
    StepFrames(1);
}

// The tree is root with the children a and c, and b under a. Switching a off makes b inactive as
// well, whereas c stays active with a disabled component: lookups skip the first unless asked for
// inactive objects, but not the second.
TEST_F(Lifecycle, LookupsHonourInactiveObjectsAndDerivedTypes) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", root->transform());
    auto* onB = b->AddComponent<LateRecorder>();
    auto* onC = c->AddComponent<Recorder>();
    onC->SetEnabled(false);
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), onC) << "disabled components are found";
    // Depth first: b lies under a, the first child, and is reached before c.
    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(true), onB) << "pre-order with inactive objects";
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 2u);
    // Finds nothing even on b itself, as b is inactive and its component is of the other type.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<LateRecorder>(true), onB);
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>(true), (std::vector<Behaviour*>{onB, onC}))
        << "creation order";
    // Lookup by name skips inactive objects too.
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::Find("c"), c);
}

// Lookups go by the time of creation, while the frame loop goes by execution order: here the late
// recorder comes first and the early one third. An object marked persistent keeps its place among
// the others.
TEST_F(Lifecycle, LookupsByTypeGoInCreationOrderAcrossExecutionOrdersAndScenes) {
    auto* late = GameObject::Create("late")->AddComponent<LateRecorder>();
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    auto* early = GameObject::Create("early")->AddComponent<EarlyRecorder>();
    GameObject* kept = GameObject::Create("kept");
    auto* held = kept->AddComponent<Recorder>();
    SceneManager::MarkPersistent(kept);
    auto* asleep = GameObject::Create("asleep")->AddComponent<EarlyRecorder>();
    asleep->gameObject()->SetActive(false);
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<LateRecorder>();
    auto* marked = GameObject::Create("marked")->AddComponent<Recorder>();
    auto* b = GameObject::Create("b")->AddComponent<LateRecorder>();
    // Removed at once and missing from the lists below, unlike "marked", which is still listed.
    DestroyImmediate(gone);
    Destroy(marked->gameObject());

    // A marked object is still found until it is removed after the frame's late phase.
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>(),
              (std::vector<Behaviour*>{late, a, early, held, marked, b}));
    EXPECT_EQ(GameObject::FindObjectsOfType<Behaviour>(true),
              (std::vector<Behaviour*>{late, a, early, held, asleep, marked, b}));
    EXPECT_EQ(GameObject::FindObjectOfType<LateRecorder>(), late);
    StepFrames(1);
    // The frame has removed "marked". The early and late recorders are absent because they do not
    // count as Recorder.
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, held}));
}

// Refs of different types are equal if they point to the same object. As gives an empty Ref when
// the target is not of the type asked for, and an empty Ref throws on access just like an expired
// one.
TEST_F(Lifecycle, RefsCompareByTargetAndDowncast) {
    auto* recorder = GameObject::Create("x")->AddComponent<Recorder>();
    Ref<Behaviour> a(recorder);
    Ref<Recorder> b(recorder);
    EXPECT_TRUE(a == Ref<Behaviour>(b));
    EXPECT_EQ(a.As<Recorder>().Get(), recorder);
    EXPECT_EQ(a.As<LateRecorder>().Get(), nullptr);
    Ref<Recorder> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW((void)empty->updates, MissingReference);
}

TEST_F(Lifecycle, LayerAndParentingGuards) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    ExpectError("layer must be 0..31");
    // 32 is one past the last layer. The call logs an error and leaves the layer at 0, and 31 is
    // then accepted.
    a->SetLayer(32);
    EXPECT_EQ(a->layer(), 0);
    a->SetLayer(31);
    EXPECT_EQ(a->layer(), 31);
    ExpectError("cannot be parented under itself");
    // b is a's child, so this would close a loop in the tree. It is refused, and both parents stay
    // as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(Lifecycle, ApplicationCallbacksReachActiveBehaviours) {
    // Focus and pause go into the listener's own list. Quit goes into the journal, as it is read
    // after ShutdownEngine, when the listener must not be touched any more.
    struct Listener : Behaviour {
        std::vector<std::string> got;
        void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { Journal().push_back("quit"); }
    };
    auto* listener = GameObject::Create("l")->AddComponent<Listener>();
    auto* sleeping = GameObject::Create("s")->AddComponent<Listener>();
    sleeping->SetEnabled(false);
    Application::SendFocus(false);
    Application::SendPause(true);
    EXPECT_EQ(listener->got, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(sleeping->got.empty());
    std::vector<std::string> opened;
    // Takes the URL in place of the system, so that the test opens nothing outside itself.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("https://example.org/follow");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/follow"}));
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(engine().Run(), 0) << "a quit asked before the loop runs no frame";
    // Shut down by hand, so that the count can be read inside the test. It is 1 although there are
    // two listeners, as the disabled one is not told.
    ShutdownEngine();
    EXPECT_EQ(Count("quit"), 1);
}

// Four components beside the transform, taken out from the middle and then from the front. The
// rest must close up in order, whichever kind of removal is used.
TEST_F(Lifecycle, ComponentsKeepTheirOrderPastTheFirstTwoAndThroughRemoval) {
    struct A : Behaviour {};
    struct B : Behaviour {};
    struct C : Behaviour {};
    struct D : Behaviour {};
    GameObject* go = GameObject::Create("x");
    auto* a = go->AddComponent<A>();
    auto* b = go->AddComponent<B>();
    auto* c = go->AddComponent<C>();
    auto* d = go->AddComponent<D>();
    // Compares addresses instead of types, which also shows that the remaining components were not
    // moved in memory.
    auto kinds = [&] {
        std::vector<const Component*> out;
        for (const auto& component : go->components())
            out.push_back(component.get());
        return out;
    };
    EXPECT_EQ(kinds(), (std::vector<const Component*>{go->transform(), a, b, c, d}));
    DestroyImmediate(b);
    EXPECT_EQ(kinds(), (std::vector<const Component*>{go->transform(), a, c, d}));
    Destroy(a);
    StepFrames(1);
    EXPECT_EQ(kinds(), (std::vector<const Component*>{go->transform(), c, d}));
    // Added again, A goes to the end and does not return to its old place; the lookup by type
    // finds the new one.
    auto* again = go->AddComponent<A>();
    EXPECT_EQ(kinds(), (std::vector<const Component*>{go->transform(), c, d, again}));
    EXPECT_EQ(go->GetComponent<A>(), again);
}

// Which removal callbacks a component gets must not depend on where or how it overrides them:
// Derived inherits its override from Base, and Hidden declares its own as protected. Plain
// overrides none and is removed without an entry.
TEST_F(Lifecycle, RemovalCallbacksReachOverridesFromBaseClassesAndHiddenOnes) {
    struct Base : Behaviour {
        void OnDestroy() override { Journal().push_back("base.OnDestroy"); }
    };
    struct Derived : Base {};
    struct Hidden : Behaviour {
    protected:
        void OnDisable() override { Journal().push_back("hidden.OnDisable"); }
        void OnRemoved() override { Journal().push_back("hidden.OnRemoved"); }
    };
    struct Plain : Behaviour {};
    GameObject* go = GameObject::Create("x");
    go->AddComponent<Derived>();
    go->AddComponent<Hidden>();
    Ref<Plain> plain(go->AddComponent<Plain>());
    DestroyImmediate(go);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"base.OnDestroy", "hidden.OnDisable", "hidden.OnRemoved"}));
    EXPECT_FALSE(plain);
}

// A watch is a bit set on an object. An observer added with that bit hears only of objects that
// carry it, while one added without a bit hears of each removal.
TEST_F(Lifecycle, AWatchingRemovalObserverHearsOnlyOfTheObjectsMarkedForIt) {
    Engine& engine = Engine::Current();
    const uint8_t watch = engine.NewRemovalWatch();
    EXPECT_NE(watch, engine.NewRemovalWatch()) << "each facility has a bit of its own";
    std::vector<std::string> watched, all;
    const int watching =
        engine.AddRemovalObserver([&](GameObject& object) { watched.push_back(object.name); }, watch);
    const int every = engine.AddRemovalObserver([&](GameObject& object) { all.push_back(object.name); });
    GameObject* marked = GameObject::Create("marked");
    // The watch does not pass to children: "child" is removed along with its parent but reaches
    // only the observer without a bit.
    GameObject::Create("child", marked->transform());
    GameObject* other = GameObject::Create("other");
    marked->WatchRemoval(watch);
    DestroyImmediate(marked);
    DestroyImmediate(other);
    EXPECT_EQ(watched, (std::vector<std::string>{"marked"}));
    EXPECT_EQ(all, (std::vector<std::string>{"child", "marked", "other"}));
    // From here on only the watching observer is left, so "late" adds to `watched` while `all`
    // keeps its three names.
    engine.RemoveRemovalObserver(every);
    GameObject* late = GameObject::Create("late");
    late->WatchRemoval(watch);
    DestroyImmediate(late);
    EXPECT_EQ(watched, (std::vector<std::string>{"marked", "late"}));
    EXPECT_EQ(all.size(), 3u);
    // The observer refers to the vectors of this test. It has to go before they do, as later
    // removals would otherwise write into them.
    engine.RemoveRemovalObserver(watching);
}

} // namespace
