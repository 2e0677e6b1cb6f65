// The bus observer: every send reaches it (and the trace) before the handlers, with or without
// handlers, its arguments in their trace forms.

#include "engine/events/BusObserver.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/EventBus.h"
#include "engine/events/EventListener.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The explicit numbers matter for the trace: an event is written by name, but an enumeration
// passed as an argument is written as its number, so Quiet appears as 2.
#define TRACE_EVENT_VALUES(X) X(Kill, 41) X(Quiet, 2)
ENGINE_ENUM(TraceEvent, TRACE_EVENT_VALUES)

struct Colour {
    int r = 0;
};
struct Shade {};

class Hearer : public Behaviour, public PublishesHandlers {
public:
    // Writes to the same trace as the bus, so the order of the lines shows that the send was
    // recorded before its handler ran.
    void Heard() { PlayTrace::Write("handled"); }
    std::span<const Handler> PublishedHandlers() const override {
        static const Handler handlers[] = {MakeHandler<&Hearer::Heard>("Heard")};
        return handlers;
    }
};

class BusObserverTest : public engine::testing::EngineTest {};

TEST_F(BusObserverTest, EverySendIsTracedBeforeItsHandlersWithItsArguments) {
    BusObserver::RegisterFormatter<Colour>([](const Colour& c) { return "rgb" + std::to_string(c.r); });
    auto* hearer = GameObject::Create("Hearer")->AddComponent<Hearer>();
    AddListener(hearer, TraceEvent::Kill, "Heard");
    PlayTrace::OpenMemory();
    GameObject* cat = GameObject::Create("Cat");
    // One argument of each form: floats get four decimals, negative zero loses its sign, a null
    // object reads "none", Colour uses its registered formatter, and Shade, which has none,
    // becomes a question mark.
    Dispatch(nullptr, TraceEvent::Kill, 3, 1.5f, -0.0, true, "meow", cat, static_cast<GameObject*>(nullptr),
             Vector2(1, 2), Vector3(1, 2, 3), Colour{7}, Shade{}, TraceEvent::Quiet);
    Dispatch(nullptr, TraceEvent::Quiet);
    // No "handled" line follows this send: the listener was added without a group, so a group send
    // passes it by, yet the send is still traced.
    DispatchGroup(nullptr, TraceEvent::Kill, cat);
    PlayTrace::Close();
    EXPECT_EQ(PlayTrace::Lines(),
              (std::vector<std::string>{
                  "0 event TraceEvent.Kill 3 1.5000 0.0000 true \"meow\" \"Cat\" none (1.0000,2.0000) "
                  "(1.0000,2.0000,3.0000) rgb7 ? 2",
                  "0 handled", "0 event TraceEvent.Quiet", "0 event TraceEvent.Kill", "0 end"}));
}

// The first send has no handlers and still reaches the observer. After removal by id, the second
// leaves no entry.
TEST_F(BusObserverTest, ObserversHearSendsWithoutHandlersAndStopWhenRemoved) {
    std::vector<std::string> heard;
    const int id = BusObserver::Add([&](EventKey event, const EventArgs& args) {
        heard.push_back(event.ToString() + " " + BusObserver::FormatArgs(args));
    });
    EXPECT_TRUE(BusObserver::Active());
    Dispatch(nullptr, TraceEvent::Quiet, 2);
    BusObserver::Remove(id);
    EXPECT_FALSE(BusObserver::Active());
    Dispatch(nullptr, TraceEvent::Quiet, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"TraceEvent.Quiet 2"}));
}

} // namespace
