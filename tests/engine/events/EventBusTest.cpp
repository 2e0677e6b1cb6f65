/*
 * Exercises the event bus from registration to delivery: priorities, groups, interrupts, listener
 * components, argument conversion and changes made while a dispatch is running. Handlers are
 * published by name in a static table, registered through AddListener or a listener component, and
 * then called by Dispatch. Each writes a line to one shared journal, so most tests come down to
 * comparing that journal with the exact expected order. The final test also counts allocations.
 */
#include "engine/events/EventListener.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

using namespace engine;

namespace {

// Five has the same number as Alpha in the enumeration below, which lets a test show that an event
// is known by its type as well as its value.
#define TEST_EVENT_VALUES(X) X(Ping, 0) X(Pong, 1) X(Args, 2) X(Echo, 3) X(Five, 5)
ENGINE_ENUM(TestEvent, TEST_EVENT_VALUES)
#define OTHER_EVENT_VALUES(X) X(Alpha, 5)
ENGINE_ENUM(OtherEvent, OTHER_EVENT_VALUES)

std::vector<std::string>& Journal() {
    // One journal serves every test in the program, so the fixture clears it before each.
    static std::vector<std::string> journal;
    return journal;
}

// Handlers by name, so that tests choose priorities and flags.
class Named : public Behaviour, public PublishesHandlers {
public:
    void Record() { Journal().push_back(name); }
    // The name is written before the throw, so the journal proves that the handler was entered.
    void Fail() {
        Journal().push_back(name);
        throw std::runtime_error("handler failed");
    }
    void RemoveSelf() {
        Journal().push_back(name);
        RemoveListener(this, TestEvent::Ping, "RemoveSelf");
    }
    // Registered for Echo itself, this calls itself through the bus without end; only the bus's
    // depth limit stops it.
    void Echo() {
        Journal().push_back(name);
        Dispatch(this, TestEvent::Echo);
    }
    std::span<const Handler> PublishedHandlers() const override {
        // Static because the returned span does not own the handlers: a local array would be gone
        // before the caller reads it.
        static const Handler handlers[] = {
            MakeHandler<&Named::Record>("Record"),
            MakeHandler<&Named::Fail>("Fail"),
            MakeHandler<&Named::RemoveSelf>("RemoveSelf"),
            MakeHandler<&Named::Echo>("Echo"),
        };
        return handlers;
    }
};

class Events : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    Named* Make(const std::string& name) {
        auto* named = GameObject::Create(name)->AddComponent<Named>();
        return named;
    }
};

TEST_F(Events, HandlersRunByDescendingPriorityThenRegistrationOrder) {
    struct Case {
        const char* name;
        int priority;
    };
    const Case cases[] = {{"zero-a", 0}, {"minus", -1}, {"hundred", 100},
                          {"two", 2},    {"zero-b", 0}, {"hundred-b", 100}};
    // Registered in mixed order. Equal priorities keep their order of registration, so "hundred"
    // comes before "hundred-b" and "zero-a" before "zero-b".
    for (const Case& c : cases)
        AddListener(Make(c.name), TestEvent::Ping, "Record", nullptr, c.priority);
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"hundred", "hundred-b", "two", "zero-a", "zero-b", "minus"}));
}

// Both listeners sit on the number 5, but only the one for Alpha's enumeration may hear it.
TEST_F(Events, EnumerationsNeverMeetAndNamesReadWell) {
    AddListener(Make("five"), TestEvent::Five, "Record");
    AddListener(Make("alpha"), OtherEvent::Alpha, "Record");
    Dispatch(nullptr, OtherEvent::Alpha);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"alpha"}));
    EXPECT_EQ(EventKey(TestEvent::Five).ToString(), "TestEvent.Five");
    EXPECT_EQ(EnumName(OtherEvent::Alpha), "OtherEvent.Alpha");
    // A number outside the enumeration still gives a readable name, built from the type and the
    // value.
    EXPECT_EQ(EnumName(static_cast<TestEvent>(200)), "TestEvent(200)");
}

// An unknown handler name, or a component that publishes no table, leaves nothing registered and
// logs nothing. Removing an unknown name is just as quiet.
TEST_F(Events, UnknownNamesAndClassesWithoutATableDoNothing) {
    Named* named = Make("named");
    AddListener(named, TestEvent::Ping, "NoSuchHandler");
    auto* plain = GameObject::Create("plain")->AddComponent<Behaviour>();
    AddListener(plain, TestEvent::Ping, "Record");
    RemoveListener(named, TestEvent::Ping, "NoSuchHandler");
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(EventBus::Get().HasHandlers(TestEvent::Ping));
    EXPECT_TRUE(logs().empty());
}

TEST_F(Events, ASecondRegistrationIsIgnoredAndRemoveListenerRemoves) {
    Named* named = Make("n");
    AddListener(named, TestEvent::Ping, "Record");
    // The same object, event and handler name count as one registration, and a different priority
    // does not make it a new one. One removal is therefore enough to silence it.
    AddListener(named, TestEvent::Ping, "Record", nullptr, 50);
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal().size(), 1u);
    RemoveListener(named, TestEvent::Ping, "Record");
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(Events, AThrowingHandlerIsOneErrorAndTheNextRuns) {
    // Priority 1 puts the throwing handler first, so the entry for "good" shows that the dispatch
    // went on after the exception.
    AddListener(Make("bad"), TestEvent::Ping, "Fail", nullptr, 1);
    AddListener(Make("good"), TestEvent::Ping, "Record");
    ExpectError("Named.Fail on \"bad\" threw on TestEvent.Ping: handler failed");
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"bad", "good"}));
}

TEST_F(Events, InterruptSkipsTheRestOfThatDispatchOnly) {
    struct Outer : Behaviour, PublishesHandlers {
        void Run() {
            Journal().push_back("outer");
            Dispatch(this, TestEvent::Pong);
            Journal().push_back("outer after");
        }
        std::span<const Handler> PublishedHandlers() const override {
            static const Handler handlers[] = {MakeHandler<&Outer::Run>("Run")};
            return handlers;
        }
    };
    AddListener(GameObject::Create("o")->AddComponent<Outer>(), TestEvent::Ping, "Run", nullptr, 10);
    AddListener(Make("after-outer"), TestEvent::Ping, "Record");
    // The last argument makes this listener an interrupter: once it has run, the rest of the Pong
    // dispatch is dropped. The Ping dispatch around it is untouched, so "outer after" and
    // "after-outer" still appear.
    AddListener(Make("stopper"), TestEvent::Pong, "Record", nullptr, 5, true);
    AddListener(Make("skipped"), TestEvent::Pong, "Record");
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"outer", "stopper", "outer after", "after-outer"}));
}

// A group send reaches only listeners registered with that group, while a plain send reaches
// grouped and ungrouped alike. "in" is therefore heard twice and "out" once.
TEST_F(Events, DispatchGroupReachesOnlyThatGroup) {
    GameObject* group = GameObject::Create("group");
    AddListener(Make("in"), TestEvent::Ping, "Record", group);
    AddListener(Make("out"), TestEvent::Ping, "Record");
    DispatchGroup(nullptr, TestEvent::Ping, group);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"in"}));
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"in", "in", "out"}));
}

// Listener components.

class Hearer : public EventListener {
public:
    void OnPing() { Journal().push_back(name + " ping"); }
    void OnAny() { Journal().push_back(name + " any"); }
    // Overrides the hook without calling the base, and the tests still hear events, so
    // registration does not depend on it.
    void OnEnable() override { Journal().push_back(name + " enabled"); } // no base call needed

protected:
    const ListenerTable& Listeners() const override {
        // The table is static because a reference to it is returned. OnAny listens to two events
        // of different enumerations, both with priority 1.
        static const ListenerTable table{
            On<&Hearer::OnPing>("OnPing", {TestEvent::Ping}),
            On<&Hearer::OnAny>("OnAny", {TestEvent::Pong, OtherEvent::Alpha}, 1),
        };
        return table;
    }
};

// Differs only in when it listens: from waking until removal, whatever its enabled state.
class AwakeHearer : public Hearer {
protected:
    bool ListenFromAwake() const override { return true; }
};

TEST_F(Events, ListenersHearOnlyWhileEnabledAndActive) {
    GameObject* go = GameObject::Create("h");
    auto* hearer = go->AddComponent<Hearer>();
    Dispatch(nullptr, TestEvent::Ping);
    Dispatch(nullptr, OtherEvent::Alpha);
    hearer->SetEnabled(false);
    Dispatch(nullptr, TestEvent::Ping);
    // Switching on, off and on again adds two "enabled" entries but must leave a single
    // registration. The ping that follows would otherwise be heard twice.
    hearer->SetEnabled(true);
    hearer->SetEnabled(false);
    hearer->SetEnabled(true);
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(EventBus::Get().HandlerCount(TestEvent::Ping), 1u) << "disable then enable registers once";
    go->SetActive(false);
    Dispatch(nullptr, TestEvent::Pong);
    go->SetActive(true);
    Dispatch(nullptr, TestEvent::Pong);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h enabled", "h ping", "h any", "h enabled", "h enabled",
                                                   "h ping", "h enabled", "h any"}));
    // Removal is left to the end of the frame, so a frame is stepped before checking that the
    // handlers are gone.
    GameObject::Destroy(go);
    StepFrames(1);
    EXPECT_FALSE(EventBus::Get().HasHandlers(TestEvent::Ping));
}

TEST_F(Events, AWakeToRemovalListenerHearsWhileDisabled) {
    GameObject* parent = GameObject::Create("parent");
    // Under an inactive parent the new component does not wake, so even a listener that hears
    // while disabled stays silent at first.
    parent->SetActive(false);
    GameObject* go = GameObject::Create("w", parent->transform());
    auto* hearer = go->AddComponent<AwakeHearer>();
    hearer->SetEnabled(false);
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_TRUE(Journal().empty()) << "not awake yet";
    parent->SetActive(true);
    Dispatch(nullptr, TestEvent::Ping);
    parent->SetActive(false);
    Dispatch(nullptr, TestEvent::Ping);
    // One ping comes after waking and one after the parent was switched off again. There is no
    // "enabled" entry, since the component was disabled before it woke and never enabled.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w ping", "w ping"}));
    GameObject::DestroyImmediate(go);
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_FALSE(EventBus::Get().HasHandlers(TestEvent::Ping));
}

// Arguments.

class Reader : public Behaviour, public PublishesHandlers {
public:
    void Flag(bool value) { Journal().push_back(std::string("flag ") + (value ? "true" : "false")); }
    void Nothing() { Journal().push_back("nothing"); }
    void FirstOnly(int a) { Journal().push_back("first " + std::to_string(a)); }
    void Widened(float f, double d) {
        Journal().push_back("widened " + std::to_string(f) + " " + std::to_string(d));
    }
    void Text(std::string text, int missing) {
        Journal().push_back("text " + text + " " + std::to_string(missing));
    }
    // Takes the same kind of argument as a plain pointer and as a reference, so both conversions
    // are checked in one call.
    void Object(Reader* reader, Ref<Behaviour> ref) {
        Journal().push_back(std::string("object ") + (reader ? reader->name : "none") + " " +
                            (ref ? ref->name : "none"));
    }
    void Strict(int value) { Journal().push_back("strict " + std::to_string(value)); }
    std::span<const Handler> PublishedHandlers() const override {
        static const Handler handlers[] = {
            MakeHandler<&Reader::Flag>("Flag"),           MakeHandler<&Reader::Nothing>("Nothing"),
            MakeHandler<&Reader::FirstOnly>("FirstOnly"), MakeHandler<&Reader::Widened>("Widened"),
            MakeHandler<&Reader::Text>("Text"),           MakeHandler<&Reader::Object>("Object"),
            MakeHandler<&Reader::Strict>("Strict"),
        };
        return handlers;
    }
};

TEST_F(Events, ArgumentsReadByPositionWithDefaultsAndWidening) {
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    auto* other = GameObject::Create("other")->AddComponent<Reader>();
    // Registers one handler for the current row. Each row removes it again, so a handler from an
    // earlier row cannot add entries to the next.
    auto listen = [&](const char* name) { AddListener(reader, TestEvent::Args, name); };
    struct Row {
        const char* handler;
        std::function<void()> send;
        std::string expected;
    };
    // Arguments are matched by position. Missing ones take the empty value of their type (false,
    // 0, an empty text or none), and extra ones are ignored. A whole number widens to float, so 2
    // reads as 2.000000, and a float widens to double.
    const Row rows[] = {
        {"Flag", [] { Dispatch(nullptr, TestEvent::Args); }, "flag false"},
        {"Flag", [] { Dispatch(nullptr, TestEvent::Args, true); }, "flag true"},
        {"Nothing", [] { Dispatch(nullptr, TestEvent::Args, 1, 2.5f, "extra"); }, "nothing"},
        {"FirstOnly", [] { Dispatch(nullptr, TestEvent::Args, 7, 8); }, "first 7"},
        {"FirstOnly", [] { Dispatch(nullptr, TestEvent::Args); }, "first 0"},
        {"Widened", [] { Dispatch(nullptr, TestEvent::Args, 2, 1.5f); }, "widened 2.000000 1.500000"},
        {"Text", [] { Dispatch(nullptr, TestEvent::Args, "W01_SW02"); }, "text W01_SW02 0"},
        {"Text", [] { Dispatch(nullptr, TestEvent::Args); }, "text  0"},
        {"Object", [&] { Dispatch(nullptr, TestEvent::Args, other, Ref<Reader>(other)); },
         "object other other"},
        {"Object", [&] { Dispatch(nullptr, TestEvent::Args, nullptr); }, "object none none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Journal().clear();
        listen(row.handler);
        row.send();
        RemoveListener(reader, TestEvent::Args, row.handler);
        EXPECT_EQ(Journal(), (std::vector<std::string>{row.expected}));
    }
    Journal().clear();
    listen("Object");
    GameObject* gone = other->gameObject();
    // Holds on to the removed component so that its pointer can still be passed below. Delivery
    // must then turn it into none for both parameters.
    auto keep = KeepAlive(other);
    GameObject::DestroyImmediate(gone);
    Dispatch(nullptr, TestEvent::Args, other, other);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"object none none"})) << "a removed object reads as none";
}

// A float or a text does not convert to int, so Strict is skipped for the first two sends while
// Nothing still runs. The error is logged for the first skip only, and the third send, with a
// proper int, is delivered as usual.
TEST_F(Events, AMismatchSkipsThatHandlerWithOneErrorPerEventAndHandler) {
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    AddListener(reader, TestEvent::Args, "Strict", nullptr, 1);
    AddListener(reader, TestEvent::Args, "Nothing");
    ExpectError("Reader.Strict on \"reader\" skipped for TestEvent.Args");
    Dispatch(nullptr, TestEvent::Args, 1.5f);
    Dispatch(nullptr, TestEvent::Args, "text");
    Dispatch(nullptr, TestEvent::Args, 3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"nothing", "nothing", "strict 3", "nothing"}));
    EXPECT_EQ(CountLogs("skipped", LogLevel::Error), 1);
}

// Changes during a dispatch.

class Changer : public Behaviour, public PublishesHandlers {
public:
    // Applies whichever changes the test has set, in a fixed order and in the middle of a
    // dispatch. The entry comes first, so it precedes anything the changes cause.
    void Change() {
        Journal().push_back(name);
        if (added)
            AddListener(added, TestEvent::Ping, "Record");
        if (removed)
            RemoveListener(removed, TestEvent::Ping, "Record");
        if (destroyed)
            GameObject::DestroyImmediate(destroyed->gameObject());
        if (disabled)
            disabled->SetEnabled(false);
        if (nested) {
            // Cleared before the inner dispatch, which reaches this handler again; left set, it
            // would keep nesting.
            nested = false;
            Dispatch(this, TestEvent::Ping);
            Journal().push_back(name + " nested done");
        }
    }
    std::span<const Handler> PublishedHandlers() const override {
        static const Handler handlers[] = {MakeHandler<&Changer::Change>("Change")};
        return handlers;
    }
    Named* added = nullptr;
    Named* removed = nullptr;
    Named* destroyed = nullptr;
    Hearer* disabled = nullptr;
    bool nested = false;
};

TEST_F(Events, ChangesDuringADispatchTakeEffectAfterItUnlessTheTargetIsRemovedAtOnce) {
    auto* changer = GameObject::Create("changer")->AddComponent<Changer>();
    AddListener(changer, TestEvent::Ping, "Change", nullptr, 10);
    changer->added = Make("added");
    changer->removed = Make("removed");
    changer->destroyed = Make("destroyed");
    AddListener(changer->removed, TestEvent::Ping, "Record");
    AddListener(changer->destroyed, TestEvent::Ping, "Record");
    Dispatch(nullptr, TestEvent::Ping);
    // In the running dispatch the new listener is not heard yet and the unregistered one still is,
    // but the destroyed one is skipped at once.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"changer", "removed"}));
    Journal().clear();
    // Cleared so that the second dispatch only shows the result of the first, and so that the
    // pointer to the destroyed component is not used again.
    changer->added = changer->removed = changer->destroyed = nullptr;
    Dispatch(nullptr, TestEvent::Ping);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"changer", "added"}));
}

TEST_F(Events, AHandlerRemovingItselfOrDisabledMidDispatchStillRunsInIt) {
    AddListener(Make("self"), TestEvent::Ping, "RemoveSelf", nullptr, 5);
    auto* changer = GameObject::Create("changer")->AddComponent<Changer>();
    AddListener(changer, TestEvent::Ping, "Change", nullptr, 3);
    changer->disabled = GameObject::Create("h")->AddComponent<Hearer>();
    // Drops the "enabled" entry that creating the listener has just written.
    Journal().clear();
    Dispatch(nullptr, TestEvent::Ping);
    Dispatch(nullptr, TestEvent::Ping);
    // In the first dispatch, "self" unregisters itself and "h" is disabled by the changer before
    // its turn, yet both are heard. In the second only the changer is left.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"self", "changer", "h ping", "changer"}));
}

TEST_F(Events, ANestedDispatchSeesEarlierChangesAndCompletesFirst) {
    auto* changer = GameObject::Create("changer")->AddComponent<Changer>();
    AddListener(changer, TestEvent::Ping, "Change", nullptr, 10);
    changer->added = Make("added");
    changer->nested = true;
    AddListener(Make("last"), TestEvent::Ping, "Record");
    Dispatch(nullptr, TestEvent::Ping);
    // The inner dispatch already includes "added" and runs to its end before "nested done". The
    // outer one then resumes with the listeners it began with, so it calls "last" but not "added".
    EXPECT_EQ(Journal(), (std::vector<std::string>{"changer", "changer", "last", "added",
                                                   "changer nested done", "last"}));
}

TEST_F(Events, RecursionDeeperThanSixtyFourIsRefusedWithOneError) {
    AddListener(Make("echo"), TestEvent::Echo, "Echo");
    ExpectError("Dispatch of TestEvent.Echo refused");
    Dispatch(nullptr, TestEvent::Echo);
    // Each level writes one entry, so 64 entries mean that the 65th dispatch was the one refused.
    // The depth has to return to 0, or later dispatches would have less room to nest.
    EXPECT_EQ(Journal().size(), 64u);
    EXPECT_EQ(CountLogs("refused", LogLevel::Error), 1);
    EXPECT_EQ(EventBus::Get().depth(), 0);
}

TEST_F(Events, DispatchWithoutArgumentsOrWithoutHandlersAllocatesNothing) {
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    for (int i = 0; i < 10; ++i)
        AddListener(Make("n" + std::to_string(i)), TestEvent::Pong, "Record");
    AddListener(reader, TestEvent::Args, "Widened");
    Journal().reserve(100);
    // These first sends let the bus set up whatever it keeps between dispatches before counting
    // begins.
    Dispatch(nullptr, TestEvent::Pong); // warm up
    Dispatch(nullptr, TestEvent::Args, 1, 2.0f);
    Journal().clear();
    Journal().shrink_to_fit();
    // Space for 100 entries is taken before the scope opens. The ten handlers write ten names per
    // dispatch, and clearing keeps the capacity, so the journal itself does not allocate while
    // being counted.
    Journal().reserve(100);
    zuri::testing::AllocationScope scope;
    Dispatch(nullptr, TestEvent::Ping);
    // Nobody listens to Ping, so the long text must not be turned into a stored argument.
    Dispatch(nullptr, TestEvent::Ping, "a long text that would allocate if it were built", 1.5);
    EXPECT_EQ(scope.count(), 0) << "without handlers";
    for (int i = 0; i < 3; ++i) {
        Dispatch(nullptr, TestEvent::Pong);
        Journal().clear();
    }
    // The scope has been open since before the Ping sends, so this total covers both halves of the
    // test.
    EXPECT_EQ(scope.count(), 0) << "without arguments";
}

} // namespace
