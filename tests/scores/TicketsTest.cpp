// Tickets: issued and read back under one secret, by every office that shares it; a daily
// ticket's seed is its day's, odd, while a normal ticket's is even; a ticket that is not one,
// signed under another secret or changed after issue is told apart; days as dates; and what a
// client is dealt, given the tickets it holds.
#include "server/Tickets.h"
#include "server/Sha256.h"
#include "server/TicketDesk.h"

#include <gtest/gtest.h>

#include <set>

using namespace scores;

namespace {

constexpr int64_t kNoon = 1765800000; // 2025-12-15 12:00:00 UTC
// The foreign services below differ from this secret in their byte value alone, 8 instead of 7.
const std::vector<uint8_t> kSecret(32, 7);

// The ticket's text with its byte `at` (as bytes go, not hex digits) changed.
std::string ChangedAt(const std::string& text, size_t at) {
    // `text` must be valid hex, as the result is dereferenced unchecked. Flipping the lowest bit
    // always gives another value and keeps the length, so the change cannot be noticed by size.
    // Byte 5 is hex digits 10 and 11 of the text.
    std::vector<uint8_t> bytes = *HexBytes(text);
    bytes[at] ^= 1;
    return HexText(bytes);
}

} // namespace

TEST(Tickets, IssuedAndReadBackByEveryOfficeSharingTheSecret) {
    // Two offices built apart share nothing but the secret, as two processes of one service would.
    const TicketOffice office(kSecret), otherProcess(kSecret);
    std::set<std::string> ids;
    std::set<uint32_t> seeds;
    for (int i = 0; i < 50; ++i) {
        std::string text;
        const Ticket issued = office.issue(false, kNoon, text);
        // Starts as a fault so that the check for `None` shows that `read` sets it on success too.
        TicketFault fault = TicketFault::Altered;
        const std::optional<Ticket> read = otherProcess.read(text, fault);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(fault, TicketFault::None);
        EXPECT_EQ(read->id, issued.id);
        EXPECT_EQ(read->seed, issued.seed);
        EXPECT_EQ(read->issuedAt, kNoon);
        EXPECT_FALSE(read->daily);
        // A ticket lasts 30 minutes, 1800 seconds from its issue.
        EXPECT_EQ(read->expiresAt(), kNoon + 30 * 60);
        EXPECT_EQ(issued.seed % 2, 0u) << "a normal round's seed is even";
        ids.insert(issued.id);
        seeds.insert(issued.seed);
    }
    EXPECT_EQ(ids.size(), 50u);
    // Ids must all differ, but seeds are 32-bit numbers that may meet by chance, so a few repeats
    // among the 50 are let through.
    EXPECT_GT(seeds.size(), 45u) << "fresh seeds";
}

TEST(Tickets, EveryDailyTicketOfADayHasThatDaysOddSeed) {
    const TicketOffice office(kSecret), otherProcess(kSecret);
    const TicketOffice otherService(std::vector<uint8_t>(32, 8));
    std::string morning, evening, tomorrow, text;
    // The first second of the day: `DayOf(kNoon)` is 20437, which gives 1765756800, twelve hours
    // before `kNoon`. The evening ticket takes the day's last second, 86399 later, and the next
    // one starts the following day.
    const Ticket first = office.issue(true, DayOf(kNoon) * 86400, morning);
    const Ticket second = otherProcess.issue(true, DayOf(kNoon) * 86400 + 86399, evening);
    const Ticket next = office.issue(true, (DayOf(kNoon) + 1) * 86400, tomorrow);
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_NE(first.id, second.id) << "each daily ticket is good once";
    EXPECT_NE(first.seed, next.seed);
    EXPECT_EQ(first.seed % 2, 1u);
    EXPECT_EQ(first.seed, office.dailySeed(DayOf(kNoon)));
    // The daily seed depends on the secret as well as the day, so it cannot be worked out from the
    // date alone.
    EXPECT_NE(first.seed, otherService.dailySeed(DayOf(kNoon)));
    TicketFault fault;
    // Reads the ticket the other office issued, so daily tickets pass between processes as normal
    // ones do.
    const std::optional<Ticket> read = office.read(evening, fault);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->daily);
    EXPECT_EQ(DayOf(read->issuedAt), DayOf(kNoon));
}

TEST(Tickets, ATicketNotIssuedHereOrChangedSinceIsToldApart) {
    const TicketOffice office(kSecret);
    const TicketOffice otherService(std::vector<uint8_t>(32, 8));
    std::string text, foreign;
    office.issue(false, kNoon, text);
    otherService.issue(false, kNoon, foreign);
    std::string capitals = text;
    // Digits stay as they are and a to f become capitals. The bytes meant are the same, yet the
    // ticket is refused: its text has one accepted spelling.
    for (char& c : capitals) c = static_cast<char>(std::toupper(c));
    const struct {
        const char* what;
        std::string text;
        // A wrong form, a foreign signature or a changed nonce counts as not issued here. With the
        // nonce intact, a change to the daily mark, seed, time or signature counts as altered.
        TicketFault fault;
    } cases[] = {
        {"empty", "", TicketFault::NotIssuedHere},
        {"not hex", std::string(text.size(), 'z'), TicketFault::NotIssuedHere},
        {"in capitals", capitals, TicketFault::NotIssuedHere},
        {"cut short", text.substr(2), TicketFault::NotIssuedHere},
        {"longer", text + "00", TicketFault::NotIssuedHere},
        {"of another version", ChangedAt(text, 0), TicketFault::NotIssuedHere},
        {"signed by another service", foreign, TicketFault::NotIssuedHere},
        {"another nonce", ChangedAt(text, 5), TicketFault::NotIssuedHere},
        {"made daily", ChangedAt(text, 33), TicketFault::Altered},
        {"another seed", ChangedAt(text, 34), TicketFault::Altered},
        {"issued later", ChangedAt(text, 40), TicketFault::Altered},
        {"its signature changed", ChangedAt(text, 77), TicketFault::Altered},
    };
    for (const auto& c : cases) {
        // Starts as `None`, so each case fails unless `read` names the fault itself.
        TicketFault fault = TicketFault::None;
        EXPECT_FALSE(office.read(c.text, fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
}

// Day 0 is 1970-01-01 and a day runs from second 0 to 86399. `ParseDay` checks the calendar,
// taking February 29 in 2024 but not in 2025, and wants the exact ten characters: no missing zero,
// sign, slash or trailing space. Dates before day 0 are refused.
TEST(Tickets, DaysAreUtcDates) {
    EXPECT_EQ(DayOf(0), 0);
    EXPECT_EQ(DayOf(86399), 0);
    EXPECT_EQ(DayOf(86400), 1);
    EXPECT_EQ(DayText(DayOf(kNoon)), "2025-12-15");
    EXPECT_EQ(DayText(0), "1970-01-01");
    EXPECT_EQ(ParseDay("2025-12-15"), DayOf(kNoon));
    EXPECT_EQ(ParseDay("2024-02-29"), ParseDay("2024-02-28").value() + 1);
    for (const char* wrong : {"2025-02-29", "2025-13-01", "2025-12-32", "2025-12-1", "25-12-15",
                              "2025/12/15", "2025-12-15 ", "1969-12-31", "+025-12-15", ""})
        EXPECT_FALSE(ParseDay(wrong)) << wrong;
}

// ISO weeks: Monday to Sunday, each of the year its Thursday lies in.
TEST(Tickets, WeeksAreIsoWeeksOfUtcDays) {
    const struct {
        const char* day;
        const char* week;
    } cases[] = {
        {"2027-01-04", "2027-W01"}, {"2027-01-10", "2027-W01"}, {"2027-01-11", "2027-W02"},
        {"2027-01-03", "2026-W53"}, {"2026-12-28", "2026-W53"}, {"2026-12-31", "2026-W53"},
        {"2024-12-30", "2025-W01"}, {"2021-01-03", "2020-W53"}, {"1970-01-01", "1970-W01"},
        {"2025-12-15", "2025-W51"},
    };
    for (const auto& c : cases) {
        const int64_t day = ParseDay(c.day).value();
        EXPECT_EQ(WeekText(day), c.week) << c.day;
        // The week begins on its Monday, and the day lies in it.
        const int64_t monday = ParseWeek(c.week).value();
        EXPECT_LE(monday, day) << c.day;
        EXPECT_GT(monday + 7, day) << c.day;
        EXPECT_EQ(WeekText(monday), c.week);
        EXPECT_EQ(WeekText(monday - 1), WeekText(monday - 7)) << "the Sunday before";
        EXPECT_NE(WeekText(monday - 1), c.week);
    }
    for (const char* wrong : {"2027-W53", "2025-W00", "2025-W54", "2025-W1", "2025W01", "2025-w01",
                              "1969-W52", "2025-W01 ", "2025-01", ""})
        EXPECT_FALSE(ParseWeek(wrong)) << wrong;
}

namespace {

// A client's normal ticket on `seed`, issued `age` seconds before kNoon, its seed dealt to it
// `seedAge` seconds before kNoon.
KeptTicket Held(const char* id, uint32_t seed, int64_t age, int64_t seedAge) {
    return {id,
            std::string("text of ") + id,
            seed,
            false,
            kNoon - age,
            kNoon - seedAge,
            kNoon - age + 1800};
}

} // namespace

// One open seed a client: held tickets keep it, a lost one comes back once it is clearly not in
// play and still has time for a round, and a new seed comes no sooner than a round's length
// after the last.
TEST(TicketDesk, AClientHoldsOneSeedAtATime) {
    using Kind = Deal::Kind;
    const struct {
        const char* what;
        ClientTickets held;
        Kind kind;
        uint32_t seed;        // the seed of a ticket dealt on the open seed
        int64_t seedSince;    // since when the client holds that seed
        const char* handBack; // the ticket handed back
    } cases[] = {
        {"a first ticket", {}, Kind::NewSeed, 0, kNoon, ""},
        {"one in play",
         {{Held("a", 10, 30, 30)}, Held("a", 10, 30, 30)},
         Kind::OpenSeed,
         10,
         kNoon - 30,
         ""},
        {"two in play",
         {{Held("a", 10, 100, 100), Held("b", 10, 60, 100)}, Held("b", 10, 60, 100)},
         Kind::OpenSeed,
         10,
         kNoon - 100,
         ""},
        {"one lost two minutes ago",
         {{Held("a", 10, 120, 120)}, Held("a", 10, 120, 120)},
         Kind::HandBack,
         0,
         0,
         "a"},
        {"the oldest of two lost",
         {{Held("a", 10, 600, 600), Held("b", 10, 200, 600)}, Held("b", 10, 200, 600)},
         Kind::HandBack,
         0,
         0,
         "a"},
        {"one lost too long ago to last a round",
         {{Held("a", 10, 1501, 1501)}, Held("a", 10, 1501, 1501)},
         Kind::OpenSeed,
         10,
         kNoon - 1501,
         ""},
        {"none held, the last seed dealt a minute ago",
         {{}, Held("a", 10, 20, 60)},
         Kind::OpenSeed,
         10,
         kNoon - 60,
         ""},
        {"none held, the last seed dealt a round ago",
         {{}, Held("a", 10, 20, 90)},
         Kind::NewSeed,
         0,
         kNoon,
         ""},
    };
    for (const auto& c : cases) {
        const Deal deal = ChooseDeal(c.held, kNoon);
        EXPECT_EQ(deal.kind, c.kind) << c.what;
        if (c.kind == Kind::OpenSeed) {
            EXPECT_EQ(deal.seed, c.seed) << c.what;
            EXPECT_EQ(deal.seedSince, c.seedSince) << c.what;
        }
        if (c.kind == Kind::HandBack) {
            EXPECT_EQ(deal.handBack.id, c.handBack) << c.what;
        }
    }
}

TEST(TicketDesk, ADealtTicketIsSignedOnItsSeed) {
    const TicketOffice office(kSecret);
    Deal open;
    open.kind = Deal::Kind::OpenSeed;
    open.seed = 10;
    open.seedSince = kNoon - 30;
    const KeptTicket onOpenSeed = DealtTicket(open, office, kNoon);
    TicketFault fault;
    const std::optional<Ticket> read = office.read(onOpenSeed.text, fault);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seed, 10u);
    EXPECT_EQ(read->id, onOpenSeed.id);
    EXPECT_EQ(onOpenSeed.issuedAt, kNoon);
    EXPECT_EQ(onOpenSeed.seedSince, kNoon - 30);
    EXPECT_EQ(onOpenSeed.expiresAt, kNoon + 1800);

    const KeptTicket fresh = DealtTicket(ChooseDeal({}, kNoon), office, kNoon);
    EXPECT_EQ(fresh.seedSince, kNoon);
    EXPECT_EQ(fresh.seed % 2, 0u);
    EXPECT_NE(fresh.id, onOpenSeed.id);

    Deal back;
    back.kind = Deal::Kind::HandBack;
    back.handBack = Held("a", 10, 300, 300);
    EXPECT_EQ(DealtTicket(back, office, kNoon).text, "text of a");

    const KeptTicket daily = DailyTicket(office, kNoon);
    EXPECT_TRUE(daily.daily);
    EXPECT_EQ(daily.seed, office.dailySeed(DayOf(kNoon)));
}
