/*
 * Checks the order in which a signal calls its receivers and what happens to connections when
 * either side goes away, including in the middle of an emission. Receivers append strings to a log
 * they hold by reference, so a whole call sequence is compared as one vector, and each test
 * declares the log ahead of the receivers that write to it. The later tests change connections
 * from inside a receiver's call and then emit again, because what the running emission does and
 * what it leaves behind are separate promises.
 */
#include "engine/core/Signal.h"
#include "engine/core/Float2.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A receiver that logs its name and then runs whatever the test gives it.
struct Probe : Trackable {
    Probe(std::string n, Log& l)
        : name(std::move(n))
        , log(l)
    {
    }
    void onFire()
    {
        log.push_back(name);
        // An empty std::function throws std::bad_function_call when called, and in most tests no
        // action is set.
        if (action)
            action();
    }
    void onInt(int v) { log.push_back(name + std::to_string(v)); }
    void onPoint(const Float2& p)
    {
        // The casts drop fractions, so (3, 4) logs as "d3,4" and so would (3.9, 4.2).
        log.push_back(name + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }

    std::string name;
    Log& log;
    std::function<void()> action;
};

// Adds nothing to its base; it makes the receiver pointer and the class of the member function
// differ in type when connect is called.
struct DerivedProbe : Probe {
    using Probe::Probe;
};

TEST(Signal, CallsReceiversInConnectionOrderWithTheArgument)
{
    Log log;
    Probe a("a", log), b("b", log);
    Signal<int> ints;
    ints.connect(&a, &Probe::onInt);
    ints.connect(&b, &Probe::onInt);
    ints.connect(&a, &Probe::onInt); // the same pair twice is called twice
    ints.emit(7);
    EXPECT_EQ(log, (Log { "a7", "b7", "a7" }));
    // signalCount counts signals, not connections: a is connected twice here, but to one signal.
    EXPECT_EQ(a.signalCount(), 1u);

    log.clear();
    Signal<const Float2&> points;
    DerivedProbe d("d", log); // a function of a base class of the receiver
    points.connect(&d, &Probe::onPoint);
    points.emit(Float2(3, 4));
    EXPECT_EQ(log, (Log { "d3,4" }));
}

TEST(Signal, DestroyingAReceiverRemovesItFromEverySignal)
{
    Log log;
    Signal<> first, second;
    Probe keep("keep", log);
    {
        Probe gone("gone", log);
        first.connect(&gone, &Probe::onFire);
        first.connect(&keep, &Probe::onFire);
        first.connect(&gone, &Probe::onFire);
        second.connect(&gone, &Probe::onFire);
        // Three connections spread over two signals count as 2.
        EXPECT_EQ(gone.signalCount(), 2u);
    }
    first.emit();
    second.emit();
    EXPECT_EQ(log, (Log { "keep" }));
    EXPECT_EQ(first.connectionCount(), 1u);
    EXPECT_EQ(second.connectionCount(), 0u);
}

TEST(Signal, DestroyingASignalLeavesNoRecordInItsReceivers)
{
    Log log;
    Probe a("a", log);
    Signal<> kept;
    kept.connect(&a, &Probe::onFire);
    {
        Signal<> gone;
        gone.connect(&a, &Probe::onFire);
        EXPECT_EQ(a.signalCount(), 2u);
    }
    EXPECT_EQ(a.signalCount(), 1u);
    kept.emit();
    EXPECT_EQ(log, (Log { "a" }));
}

// A receiver disconnected by hand no longer counts the signal, so that the
// signal can die first and the receiver after it.
TEST(Signal, DisconnectDropsOnlyThatReceiverAndItsRecord)
{
    Log log;
    auto a = std::make_unique<Probe>("a", log);
    Probe b("b", log);
    {
        Signal<> s;
        s.connect(a.get(), &Probe::onFire);
        s.connect(&b, &Probe::onFire);
        s.connect(a.get(), &Probe::onFire);
        // One call removes both of a's connections, the ones on either side of b.
        s.disconnect(a.get());
        EXPECT_EQ(a->signalCount(), 0u);
        s.emit();
        EXPECT_EQ(log, (Log { "b" }));
    }
    a.reset();
    EXPECT_EQ(b.signalCount(), 0u);
}

TEST(Signal, CopiedConnectionsGoToTheEndAndLeaveWithTheirReceiver)
{
    Log log;
    Probe from("from", log), other("other", log);
    Signal<> s;
    s.connect(&from, &Probe::onFire);
    s.connect(&other, &Probe::onFire);
    {
        Probe to("to", log);
        // The copy is added while `from` keeps its own connection, and it lands after `other`
        // instead of next to the one it was copied from.
        s.copyConnections(&from, &to);
        s.emit();
        EXPECT_EQ(log, (Log { "from", "other", "to" }));
    }
    log.clear();
    s.emit();
    EXPECT_EQ(log, (Log { "from", "other" }));
}

// Receivers a, b, c, in that order; a's call changes the connections. The
// table gives what the emission during which it happens calls, and what the
// next one calls.
struct DuringEmission {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* what;
    // Takes b as the owning pointer so that a case can destroy the receiver and not merely
    // disconnect it.
    std::function<void(Signal<>&, Probe& a, std::unique_ptr<Probe>& b, Probe& c, Probe& late)> change;
    Log firstEmission;
    Log secondEmission;
};

class SignalDuringEmission : public ::testing::TestWithParam<DuringEmission> { };

TEST_P(SignalDuringEmission, StaysSafe)
{
    Log log;
    Signal<> s;
    Probe a("a", log), c("c", log), late("late", log);
    auto b = std::make_unique<Probe>("b", log);
    s.connect(&a, &Probe::onFire);
    s.connect(b.get(), &Probe::onFire);
    s.connect(&c, &Probe::onFire);
    bool once = true;
    a.action = [&] {
        // The flag is cleared before the change runs. A case that emits again calls a a second
        // time from inside its own action, and without this order it would recurse without end.
        if (std::exchange(once, false))
            GetParam().change(s, a, b, c, late);
    };
    s.emit();
    EXPECT_EQ(log, GetParam().firstEmission);
    log.clear();
    s.emit();
    EXPECT_EQ(log, GetParam().secondEmission);
}

INSTANTIATE_TEST_SUITE_P(Changes, SignalDuringEmission,
    ::testing::Values(
        DuringEmission { "disconnectsItself", [](auto& s, auto& a, auto&, auto&, auto&) { s.disconnect(&a); },
            { "a", "b", "c" }, { "b", "c" } },
        DuringEmission { "disconnectsALaterOne",
            [](auto& s, auto&, auto& b, auto&, auto&) { s.disconnect(b.get()); }, { "a", "c" },
            { "a", "c" } },
        DuringEmission { "destroysALaterOne", [](auto&, auto&, auto& b, auto&, auto&) { b.reset(); },
            { "a", "c" }, { "a", "c" } },
        DuringEmission { "disconnectsEveryone",
            [](auto& s, auto&, auto&, auto&, auto&) { s.disconnectAll(); }, { "a" }, {} },
        DuringEmission { "connectsANewOne",
            [](auto& s, auto&, auto&, auto&, auto& late) { s.connect(&late, &Probe::onFire); },
            { "a", "b", "c" }, { "a", "b", "c", "late" } },
        DuringEmission { "emitsAgainAndDropsALaterOneInside",
            [](auto& s, auto&, auto& b, auto&, auto&) {
                // The outer emission logs "a", the nested one logs "a", "b", "c", and b drops
                // itself during that. The outer one then resumes, must skip b, and logs the second
                // "c".
                b->action = [&s, &b] { s.disconnect(b.get()); };
                s.emit();
            },
            { "a", "a", "b", "c", "c" }, { "a", "c" } }),
    [](const auto& info) { return std::string(info.param.what); });

// Must be allocated with new, since its handler deletes the object it runs on.
struct SelfDestroying : Trackable {
    explicit SelfDestroying(Log& l)
        : log(l)
    {
    }
    void onFire()
    {
        // Logging has to come before the delete, because log is reached through the object.
        log.push_back("self");
        delete this;
    }
    Log& log;
};

TEST(Signal, ReceiverDestroyedByItsOwnCallLetsTheEmissionGoOn)
{
    Log log;
    Signal<> s;
    Probe b("b", log);
    // No owner is kept here: the first emission frees the object, and the second must no longer
    // find it, hence a single "self" in the log.
    s.connect(new SelfDestroying(log), &SelfDestroying::onFire);
    s.connect(&b, &Probe::onFire);
    s.emit();
    s.emit();
    EXPECT_EQ(log, (Log { "self", "b", "b" }));
}

} // namespace

namespace {

TEST(Signal, AReceiverThatThrowsStillEndsTheEmission)
{
    Log log;
    Probe a("a", log), b("b", log);
    Signal<> fired;
    fired.connect(&a, &Probe::onFire);
    fired.connect(&b, &Probe::onFire);
    // The disconnect happens while the emission is running and the exception then cuts it short,
    // so b's entry has to be cleaned up on the way out.
    a.action = [&] {
        fired.disconnect(&b);
        throw std::runtime_error("out");
    };
    EXPECT_THROW(fired.emit(), std::runtime_error);
    EXPECT_EQ(fired.connectionCount(), 1u); // the dropped one was swept
    // With the action still set, the next emission would throw again.
    a.action = nullptr;
    log.clear();
    fired.emit();
    EXPECT_EQ(log, (Log { "a" }));
}

} // namespace
