/*
 * Checks the delivery rules of EventSourceT by registering RecordingSink objects that append
 * "name:value" to one shared log and then comparing that log with the exact expected order. Sinks
 * receive a signal in registration order. A trap takes every event until it releases itself, and
 * blocking silences both the sinks and the trap. The tests also fix what happens when the sink
 * list changes or the source is destroyed mid-delivery, and show that nested signals finish before
 * the outer one resumes and that a copied source shares its sink list.
 */
#include "engine/runtime/EventSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Sink interface with do-nothing defaults; Signal is handed pointers to these members, so a sink
// overrides only what it records.
class TestSink {
public:
    virtual ~TestSink() = default;
    virtual void OnEvent(int) {}
    virtual void OnOther() {}
};

// Wrapping the source in an object lets a test destroy it from inside a handler through a
// unique_ptr.
struct Publisher {
    EventSourceT<TestSink> events;
};

// Records what it receives and runs an optional action inside its handler.
struct RecordingSink : TestSink {
    // The log is held by reference, so it must outlive the sink.
    RecordingSink(std::vector<std::string> & log, std::string name) : log(log), name(std::move(name)) {}
    void OnEvent(int value) override
    {
        log.push_back(name + ":" + std::to_string(value));
        // The action runs after logging, so the log shows the sink was reached before it changed
        // the source.
        if (action) {
            action(value);
        }
    }
    void OnOther() override { log.push_back(name + ":other"); }
    std::vector<std::string> & log;
    std::string name;
    // Empty unless a test sets it; tests use it to add, remove or signal while a delivery is in
    // progress.
    std::function<void(int)> action;
};

using Log = std::vector<std::string>;

// Event 1 is dropped entirely, not queued; the sink added and the trap released while blocked take
// effect once delivery resumes.
TEST(EventSourceTest, BlockedSourceCallsNeitherSinksNorTrap)
{
    Log log;
    Publisher publisher;
    RecordingSink a(log, "a"), trap(log, "trap"), late(log, "late");
    publisher.events.AddSink(a);
    publisher.events.SetEventsTrap(trap);
    publisher.events.BlockEvents(true);
    // Blocking is a flag, not a count: after two true calls, the single false call reopens
    // delivery and event 2 arrives.
    publisher.events.BlockEvents(true);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    publisher.events.AddSink(late);
    publisher.events.ReleaseEventsTrap(trap);
    publisher.events.BlockEvents(false);
    publisher.events.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"a:2", "late:2"}));
}

// Releasing with a sink that is not the trap is ignored, so event 2 still goes only to the trap.
TEST(EventSourceTest, TrapTakesEventsUntilReleasedByItself)
{
    Log log;
    Publisher publisher;
    RecordingSink a(log, "a"), trap(log, "trap"), other(log, "other");
    publisher.events.AddSink(a);
    publisher.events.SetEventsTrap(trap);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    publisher.events.ReleaseEventsTrap(other);
    publisher.events.Signal(&TestSink::OnEvent, 2);
    publisher.events.ReleaseEventsTrap(trap);
    publisher.events.Signal(&TestSink::OnEvent, 3);
    EXPECT_EQ(log, (Log{"trap:1", "trap:2", "a:3"}));
}

// During event 1, self removes itself and victim, then adds added; victim is skipped because it is
// removed before its turn, and added is not reached until the next signal.
TEST(EventSourceTest, SinksAddedOrRemovedDuringDelivery)
{
    Log log;
    Publisher publisher;
    RecordingSink self(log, "self"), next(log, "next"), added(log, "added"), victim(log, "victim");
    self.action = [&](int) {
        publisher.events.RemoveSink(self);
        publisher.events.RemoveSink(victim);
        publisher.events.AddSink(added);
    };
    publisher.events.AddSink(self);
    publisher.events.AddSink(next);
    publisher.events.AddSink(victim);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    publisher.events.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"self:1", "next:1", "next:2", "added:2"}));
}

// Removing and re-adding second during the same delivery makes it miss event 1, even though it is
// registered again before its turn.
TEST(EventSourceTest, SinkRemovedAndAddedAgainIsSkippedInThatDelivery)
{
    Log log;
    Publisher publisher;
    RecordingSink first(log, "first"), second(log, "second");
    first.action = [&](int) {
        publisher.events.RemoveSink(second);
        publisher.events.AddSink(second);
    };
    publisher.events.AddSink(first);
    publisher.events.AddSink(second);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    first.action = nullptr;
    publisher.events.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"first:1", "first:2", "second:2"}));
}

// After the handler destroys the publisher, the remaining sink still receives the current event.
TEST(EventSourceTest, PublisherDestroyedDuringDelivery)
{
    Log log;
    auto publisher = std::make_unique<Publisher>();
    RecordingSink killer(log, "killer"), after(log, "after");
    killer.action = [&](int) { publisher.reset(); };
    publisher->events.AddSink(killer);
    publisher->events.AddSink(after);
    publisher->events.Signal(&TestSink::OnEvent, 7);
    EXPECT_EQ(publisher, nullptr);
    EXPECT_EQ(log, (Log{"killer:7", "after:7"}));
}

// The inner OnOther signal reaches both sinks before second gets event 1; OnOther never runs the
// action, so it cannot recurse.
TEST(EventSourceTest, NestedDeliveryCompletesBeforeOuterContinues)
{
    Log log;
    Publisher publisher;
    RecordingSink first(log, "first"), second(log, "second");
    first.action = [&](int value) {
        if (value == 1) {
            publisher.events.Signal(&TestSink::OnOther);
        }
    };
    publisher.events.AddSink(first);
    publisher.events.AddSink(second);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    EXPECT_EQ(log, (Log{"first:1", "first:other", "second:other", "second:1"}));
}

// Each AddSink makes its own entry, and one RemoveSink removes only one of them.
TEST(EventSourceTest, DuplicateRegistrationDeliversTwiceUntilOneRemoval)
{
    Log log;
    Publisher publisher;
    RecordingSink a(log, "a");
    publisher.events.AddSink(a);
    publisher.events.AddSink(a);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    publisher.events.RemoveSink(a);
    publisher.events.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"a:1", "a:1", "a:2"}));
}

// A relay republishes every event through a source of its own.
struct TestRelay : TestSink {
    void OnEvent(int value) override { events.Signal(&TestSink::OnEvent, value); }
    EventSourceT<TestSink> events;
};

// Because the relay is registered first, behind:1 comes before direct:1; blocking the relay's
// source stops behind only, and direct still gets event 2.
TEST(EventSourceTest, RelayForwardsAndItsBlockCutsOnlyItsListeners)
{
    Log log;
    Publisher publisher;
    TestRelay relay;
    RecordingSink direct(log, "direct"), behind(log, "behind");
    publisher.events.AddSink(relay);
    publisher.events.AddSink(direct);
    relay.events.AddSink(behind);
    publisher.events.Signal(&TestSink::OnEvent, 1);
    relay.events.BlockEvents(true);
    publisher.events.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"behind:1", "direct:1", "direct:2"}));
}

// The sink added through the copy is reached by the original's signal, and removing first through
// the copy keeps it from the copy's next signal.
TEST(EventSourceTest, ACopiedSourceSharesTheListOfItsOriginal)
{
    Log log;
    RecordingSink first(log, "a");
    RecordingSink second(log, "b");
    EventSourceT<TestSink> original;
    original.AddSink(first);
    EventSourceT<TestSink> copy(original);
    copy.AddSink(second);
    original.Signal(&TestSink::OnEvent, 1);
    copy.RemoveSink(first);
    copy.Signal(&TestSink::OnEvent, 2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "b:2"}));
}

} // namespace
} // namespace zyn
