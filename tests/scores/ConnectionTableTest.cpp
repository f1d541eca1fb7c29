// Who may hold a connection: a client's cap and the service's, and at the limit the connection
// idle longest giving way to a new one, never one busy with a request.
#include "server/ConnectionTable.h"

#include <gtest/gtest.h>

using namespace scores;
using Clock = ConnectionTable::Clock;

namespace {

const Clock::time_point kStart{};

std::shared_ptr<ConnectionTable::Slot> SlotOf(const std::string& client, int secondsIdle = 0) {
    return std::make_shared<ConnectionTable::Slot>(client,
                                                   kStart + std::chrono::seconds(secondsIdle));
}

} // namespace

TEST(ConnectionTable, AClientHoldsAtMostItsShareAndAPlaceComesBackWhenItCloses) {
    ConnectionTable table(100, 2);
    const auto first = SlotOf("10.0.0.1"), second = SlotOf("10.0.0.1"), third = SlotOf("10.0.0.1");
    EXPECT_TRUE(table.admit(first).admitted);
    EXPECT_TRUE(table.admit(second).admitted);
    EXPECT_FALSE(table.admit(third).admitted);
    EXPECT_TRUE(table.admit(SlotOf("10.0.0.2")).admitted) << "another client";
    table.leave(*first);
    EXPECT_TRUE(table.admit(third).admitted);
    EXPECT_EQ(table.slots().size(), 3u);

    ConnectionTable uncapped(100, 0);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(uncapped.admit(SlotOf("proxy")).admitted) << i;
}

TEST(ConnectionTable, AtTheLimitTheConnectionIdleLongestGivesWayAndABusyOneNever) {
    using Slots = std::vector<std::shared_ptr<ConnectionTable::Slot>>;
    ConnectionTable table(3, 0);
    // Idle since 5 s, 2 s and 9 s in; the second busy with a request.
    const auto a = SlotOf("a", 5), b = SlotOf("b", 2), c = SlotOf("c", 9);
    for (const auto& slot : {a, b, c}) ASSERT_TRUE(table.admit(slot).admitted);
    b->busy();

    const auto d = SlotOf("d", 10);
    const ConnectionTable::Admission first = table.admit(d);
    EXPECT_TRUE(first.admitted);
    EXPECT_EQ(first.givingWay, Slots{a});
    EXPECT_TRUE(a->givingWay());
    EXPECT_FALSE(b->givingWay() || c->givingWay() || d->givingWay());

    // One giving way is not told twice; the next idle longest goes, then the new one.
    EXPECT_EQ(table.admit(SlotOf("e", 11)).givingWay, Slots{c});
    EXPECT_EQ(table.admit(SlotOf("f", 12)).givingWay, Slots{d});

    // Until those close, the table holds more than its places; their leaving frees none twice.
    EXPECT_EQ(table.slots().size(), 6u);
    for (const auto& gone : {a, c, d}) table.leave(*gone);
    EXPECT_EQ(table.slots().size(), 3u);

    // Every place busy: a new connection is refused, and nobody gives way.
    ConnectionTable full(2, 0);
    const auto x = SlotOf("x"), y = SlotOf("y");
    full.admit(x);
    full.admit(y);
    x->busy();
    y->busy();
    const ConnectionTable::Admission refused = full.admit(SlotOf("z"));
    EXPECT_FALSE(refused.admitted);
    EXPECT_TRUE(refused.givingWay.empty());
    // An answer gone out: idle again, and so the one to give way.
    y->idle(kStart + std::chrono::seconds(20));
    EXPECT_EQ(full.admit(SlotOf("z")).givingWay, Slots{y});
}

// With many places, a 32nd of them give way at once, the longest idle first: a crowd that
// knocks again as soon as it is let go costs a look through the table every so many
// connections, not every one.
TEST(ConnectionTable, ManyPlacesGiveWayAFewAtATimeLongestIdleFirst) {
    ConnectionTable table(96, 0);
    std::vector<std::shared_ptr<ConnectionTable::Slot>> slots;
    for (int i = 0; i < 96; ++i) {
        // Idle since 100 s in, less one second for each: the last one made idle longest.
        slots.push_back(SlotOf("c" + std::to_string(i % 12), 100 - i));
        ASSERT_TRUE(table.admit(slots.back()).admitted);
    }
    const ConnectionTable::Admission admission = table.admit(SlotOf("new", 200));
    EXPECT_TRUE(admission.admitted);
    EXPECT_EQ(admission.givingWay, (std::vector<std::shared_ptr<ConnectionTable::Slot>>{
                                       slots[95], slots[94], slots[93]}));
    // Two places are free now: the next two come in without anyone else giving way.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(table.admit(SlotOf("next", 300)).givingWay.empty());
    EXPECT_EQ(table.admit(SlotOf("next", 300)).givingWay.size(), 3u);
}

TEST(ConnectionTable, AClientAtItsCapIsRefusedWithoutAnyoneGivingWay) {
    ConnectionTable table(2, 1);
    const auto a = SlotOf("a");
    table.admit(a);
    table.admit(SlotOf("b"));
    const ConnectionTable::Admission again = table.admit(SlotOf("a"));
    EXPECT_FALSE(again.admitted);
    EXPECT_TRUE(again.givingWay.empty());
    EXPECT_FALSE(a->givingWay());
}

// The clients holding the most connections give way first, of theirs the longest idle: a
// client's one connection, idle longer than any of a crowd's, keeps its place.
TEST(ConnectionTable, AtTheLimitTheClientsHoldingTheMostGiveWayFirst) {
    using Slots = std::vector<std::shared_ptr<ConnectionTable::Slot>>;
    ConnectionTable table(4, 0);
    const auto reader = SlotOf("reader", 1);
    const auto crowd1 = SlotOf("crowd", 5), crowd2 = SlotOf("crowd", 3),
               crowd3 = SlotOf("crowd", 4);
    for (const auto& slot : {reader, crowd1, crowd2, crowd3})
        ASSERT_TRUE(table.admit(slot).admitted);
    const auto other1 = SlotOf("other", 6), other2 = SlotOf("other", 7);
    EXPECT_EQ(table.admit(other1).givingWay, Slots{crowd2});
    EXPECT_EQ(table.admit(other2).givingWay, Slots{crowd3});
    for (const auto& gone : {crowd2, crowd3}) table.leave(*gone);
    // The reader and the crowd hold one each now, "other" two: its longest idle goes.
    EXPECT_EQ(table.admit(SlotOf("new", 8)).givingWay, Slots{other1});
    EXPECT_FALSE(reader->givingWay());
}
