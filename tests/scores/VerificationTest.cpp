// The service's parts below HTTP: rounds checked side by side on the pool reach the kept
// result (the game's code shares nothing between threads), a replay over its CPU limit is
// stopped, a play's key and the recording kept of it, the rate limiter's buckets, and the
// parsing of what a request carries besides the recording.
#include "RoundVariants.h"
#include "ZandrelVersion.h"
#include "server/PlayKey.h"
#include "server/RateLimiter.h"
#include "server/RequestParsing.h"
#include "server/Settings.h"
#include "server/VerificationPool.h"
#include "support/KeptRound.h"

#include <gtest/gtest.h>

using namespace scores;
using namespace scores_testing;
using recording::Verdict;

TEST(VerificationPool, RoundsCheckedSideBySideReachTheKeptResult) {
    // Four rounds can be checked at once and sixteen can wait, so none of the eight below is
    // refused, even if no worker has started yet.
    VerificationPool pool(4, 16, [](const std::vector<uint8_t>& bytes) {
        return recording::CheckRecording(bytes, SubmissionLimits({}));
    });
    std::vector<std::future<Verdict>> verdicts;
    // All rounds are submitted before the first result is awaited. Calling get() in this loop
    // would check them one after another and never side by side.
    for (int i = 0; i < 8; ++i) {
        auto pending = pool.submit(RenamedRound("Side " + std::to_string(i)));
        ASSERT_TRUE(pending);
        verdicts.push_back(std::move(*pending));
    }
    for (auto& pending : verdicts) {
        const Verdict verdict = pending.get();
        ASSERT_TRUE(verdict.ok()) << verdict.error;
        // One score and one digest hold for all eight, since the rounds differ only in the
        // player's name.
        EXPECT_EQ(verdict.result.score, 560); // tests/data/round.json
        EXPECT_EQ(verdict.result.digest, 0x72c6d3289497516eull);
    }
}

TEST(VerificationPool, AFullQueueTurnsSubmissionsAwayAndWhatWasTakenIsStillAnswered) {
    // The check blocks until the test releases it, so the single worker cannot empty the queue
    // while the six submissions are made. Each call waits on the same shared future, which a plain
    // future would not allow.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Held in an optional so that the pool can be destroyed in the middle of the test, before the
    // futures are read.
    std::optional<VerificationPool> pool;
    pool.emplace(1, 2, [released](const std::vector<uint8_t>&) {
        released.wait();
        return Verdict{};
    });
    std::vector<std::future<Verdict>> taken;
    int refused = 0;
    for (int i = 0; i < 6; ++i) {
        if (auto pending = pool->submit({}))
            taken.push_back(std::move(*pending));
        else
            ++refused;
    }
    // One is being checked or waits, two wait: at most three taken.
    EXPECT_GE(taken.size(), 2u);
    // Both counts are right, depending on timing. If the worker picks up a round before the queue
    // fills, one is in hand and two wait; if it is slower, the queue's two places are all there
    // is.
    EXPECT_LE(taken.size(), 3u);
    // This has to come before the reset: the pool finishes its work when it stops, and a worker
    // still blocked in the check would keep it waiting forever.
    release.set_value();
    pool.reset(); // stopping finishes everything taken
    for (auto& pending : taken) EXPECT_TRUE(pending.get().ok());
}

namespace {

// Decodes under the running game's version. A failure is recorded with EXPECT, because ASSERT
// cannot be used in a function that returns a value; the caller then goes on with an empty
// recording.
recording::Recording Read(const std::vector<uint8_t>& bytes) {
    std::string error;
    std::optional<recording::Recording> round =
        recording::DecodeRecording(bytes, kZandrelVersion, error);
    EXPECT_TRUE(round) << error;
    return round.value_or(recording::Recording{});
}

} // namespace

// Every copy of one play has its key, however it was renamed, respelled or shifted (and each
// still replays to the same round); another play has another; and what is kept of a copy is
// what is kept of the round itself, the game's own bytes.
TEST(PlayKey, EveryCopyOfAPlayHasItsKeyAndKeepsTheGamesBytes) {
    const std::vector<uint8_t> kept = testing_support::KeptRoundBytes();
    const recording::Recording round = Read(kept);
    const std::optional<std::string> key = PlayKey(round);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64u);
    const Verdict original = recording::CheckRecording(kept);
    ASSERT_TRUE(original.ok()) << original.error;
    // The window passed to KeptRecording is set around the round's own end, so that the end is
    // kept as it is and the bytes can match exactly.
    const int64_t endedAt = round.endedAt;
    EXPECT_EQ(KeptRecording(round, original.result, endedAt - 100, endedAt + 100), kept)
        << "the game's own recording is kept byte for byte";

    // Each copy changes the bytes around the play but none of its answers. The last two also
    // change how numbers are spelled and where the clocks begin, so a key taken over the raw bytes
    // would fail here.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } copies[] = {
        {"renamed", RenamedRound(kept, "Copier")},
        {"claiming another score", ClaimingScore(kept, 9999)},
        {"on a ticket", WithTicket(kept, std::string(156, 'a'))},
        {"padded", WithExtraSection(kept, 100)},
        {"its varints written long", PaddedVarintsRound(kept)},
        {"its clocks started elsewhere", ShiftedRound(kept)},
    };
    for (const auto& c : copies) {
        const recording::Recording copy = Read(c.bytes);
        EXPECT_EQ(PlayKey(copy), key) << c.what;
        const Verdict verdict = recording::CheckRecording(c.bytes);
        ASSERT_TRUE(verdict.ok()) << c.what << ": " << verdict.error;
        // The copy that claims 9,999 points also reaches the original score, because the verdict
        // carries what the replay counted and not what the recording says.
        EXPECT_EQ(verdict.result.score, original.result.score) << c.what;
    }
    const std::vector<uint8_t> padded = PaddedVarintsRound(kept);
    // Shows that the padding really lengthened the recording; without it, the comparison below
    // could pass on an unchanged copy.
    EXPECT_GT(padded.size(), kept.size() + 1000) << "the long spelling takes room";
    EXPECT_EQ(KeptRecording(Read(padded), original.result, endedAt - 100, endedAt + 100), kept);

    // Another play: another seed, or an answer changed.
    recording::Recording otherSeed = round;
    // Flipping this bit leaves the lowest one alone, so the seed stays odd or even as it was and
    // differs only in value.
    otherSeed.randomState ^= 2;
    EXPECT_NE(PlayKey(otherSeed), key);
    EXPECT_NE(PlayKey(Read(SlowedClockRound(kept))), key);
    // Answers that do not read have no key.
    recording::Recording unreadable = round;
    unreadable.answers.kinds.push_back(200);
    EXPECT_FALSE(PlayKey(unreadable));
}

// The kept recording says nothing but what the replay reached: the summary recomputed, no mouse
// press latched, an end outside the ticket's time replaced by the round's arrival.
TEST(PlayKey, TheKeptRecordingHoldsNothingButWhatTheReplayRead) {
    const std::vector<uint8_t> kept = testing_support::KeptRoundBytes();
    // Three fields are given values the replay does not bear out: the score here, then the mouse
    // button and the end time.
    recording::Recording round = Read(ClaimingScore(kept, 9999));
    round.mouseButton = 0x41424344;
    round.endedAt = 42;
    // The verdict comes from the untouched round, so the expected values owe nothing to the
    // changed fields.
    const Verdict verdict = recording::CheckRecording(kept);
    // The result is decoded again, so the checks below see what was really written. The end time
    // of 42 lies before the window's start, and the window's upper bound, 1765800100, takes its
    // place.
    const recording::Recording stored =
        Read(KeptRecording(round, verdict.result, 1765800000, 1765800100));
    EXPECT_EQ(stored.score, verdict.result.score);
    EXPECT_EQ(stored.shots, verdict.result.shots);
    EXPECT_EQ(stored.mouseButton, 0);
    EXPECT_EQ(stored.endedAt, 1765800100);
    // The name and the answers pass through unchanged: only what can be recomputed or bounded is
    // replaced.
    EXPECT_EQ(stored.playerName, round.playerName);
    EXPECT_EQ(stored.answers, round.answers);
}

TEST(RecordingRules, AReplayOverItsCpuLimitIsRefused) {
    // Relies on a whole round needing more than one millisecond of CPU time. The refusal comes
    // back as the verdict's error, not as an exception.
    const Verdict verdict =
        recording::CheckRecording(RenamedRound("Ada"), {std::chrono::milliseconds(1)});
    EXPECT_EQ(verdict.error, "the replay takes longer than a round may");
}

TEST(RateLimiter, EachClientHasItsOwnBucketRefilledOverAMinute) {
    // A burst of three, then three a minute.
    RateLimiter limiter(3, 3);
    // Times are passed in by hand, so the test never sleeps and its waits are exact.
    const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    std::chrono::seconds retryAfter{};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("10.0.0.1", start, retryAfter));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start, retryAfter));
    EXPECT_EQ(retryAfter, std::chrono::seconds(20)); // a token every 20 s
    EXPECT_TRUE(limiter.allow("10.0.0.2", start, retryAfter));
    // After 19 seconds the bucket holds 0.95 of a token, after 21 seconds 1.05. The refusals in
    // between take nothing, or the call at 21 seconds would fail too; once it succeeds, 0.05 is
    // left and the next is refused.
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + std::chrono::seconds(19), retryAfter));
    EXPECT_TRUE(limiter.allow("10.0.0.1", start + std::chrono::seconds(21), retryAfter));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + std::chrono::seconds(21), retryAfter));

    // Zero turns the limit off; it does not mean a bucket that is empty for good.
    RateLimiter unlimited(0, 0);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(unlimited.allow("10.0.0.1", start, retryAfter));
}

TEST(RateLimiter, ACostlyRequestIsPaidForAfterwardsWithALongerWait) {
    // A burst of 20 rounds, then one a minute.
    RateLimiter limiter(20, 1);
    const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    std::chrono::seconds retryAfter{};
    EXPECT_TRUE(limiter.allow("10.0.0.1", start, retryAfter));
    // A replay that took 29.5 rounds' worth of CPU: one was taken, the rest is charged.
    limiter.charge("10.0.0.1", 28.5, start);
    EXPECT_FALSE(limiter.allow("10.0.0.1", start, retryAfter));
    EXPECT_EQ(retryAfter, std::chrono::seconds(630)); // from -9.5 tokens to 1 at one a minute
    // 620 seconds bring back 10.33 tokens, which lifts -9.5 to 0.83, still short of one. At 631
    // seconds it is 1.02. The refused call leaves the debt as it was.
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + std::chrono::seconds(620), retryAfter));
    EXPECT_TRUE(limiter.allow("10.0.0.1", start + std::chrono::seconds(631), retryAfter));
    // Charging nothing, or less, changes nothing.
    limiter.charge("10.0.0.2", -0.8, start);
    // The client's first use comes after the charge, and it still has its full burst of twenty and
    // no more.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(limiter.allow("10.0.0.2", start, retryAfter)) << i;
    EXPECT_FALSE(limiter.allow("10.0.0.2", start, retryAfter));
}

// Tries that cost only when they fail (wrong admin tokens): looking takes nothing, a failure
// is charged, and with the bucket empty every look is refused.
TEST(RateLimiter, LookingTakesNothingAndOnlyChargedTriesEmptyTheBucket) {
    RateLimiter limiter(2, 2);
    const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    std::chrono::seconds retryAfter{};
    // Ten looks at a bucket of two would run it dry if looking took a token.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(limiter.wouldAllow("10.0.0.1", start, retryAfter));
    limiter.charge("10.0.0.1", 1, start);
    // One charge leaves one token, which is enough for a look; the second charge leaves none.
    EXPECT_TRUE(limiter.wouldAllow("10.0.0.1", start, retryAfter));
    limiter.charge("10.0.0.1", 1, start);
    EXPECT_FALSE(limiter.wouldAllow("10.0.0.1", start, retryAfter));
    // At two tokens a minute, one takes 30 seconds.
    EXPECT_EQ(retryAfter, std::chrono::seconds(30));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start, retryAfter)) << "the same bucket";
    // The wait reported is enough to the second: a try exactly 30 seconds later is let through.
    EXPECT_TRUE(limiter.wouldAllow("10.0.0.1", start + std::chrono::seconds(30), retryAfter));
}

TEST(RequestParsing, EachValueIsTakenOnlyInItsExactForm) {
    std::string error;
    // The query is a multimap, so a parameter given twice reaches the parser twice and can be
    // refused instead of one value silently winning.
    const auto page = [&](std::multimap<std::string, std::string> query) {
        return ParseTablePage(query, error);
    };
    ASSERT_TRUE(page({}));
    // A missing limit means 10. Limits run from 1 to 100 and offsets from 0 to 10,000, both ends
    // included; parameters of other names are ignored.
    EXPECT_EQ(page({})->limit, 10);
    EXPECT_EQ(page({{"limit", "100"}, {"offset", "250"}})->offset, 250);
    EXPECT_EQ(page({{"offset", "10000"}})->offset, 10000);
    EXPECT_EQ(page({{"limit", "1"}, {"other", "x"}})->limit, 1);
    // A number has one accepted spelling: no sign, space, leading zero or trailing text.
    // 9223372036854775808 is one more than an int64_t holds, and has to be refused, not wrapped
    // round.
    for (const auto& bad :
         std::vector<std::multimap<std::string, std::string>>{{{"limit", "101"}},
                                                              {{"limit", "0"}},
                                                              {{"limit", ""}},
                                                              {{"limit", "+5"}},
                                                              {{"limit", " 5"}},
                                                              {{"limit", "5x"}},
                                                              {{"limit", "05"}},
                                                              {{"offset", "-1"}},
                                                              {{"offset", "10001"}},
                                                              {{"offset", "9223372036854775808"}},
                                                              {{"limit", "1"}, {"limit", "2"}}})
        EXPECT_FALSE(page(bad)) << bad.begin()->second;

    // A day's or a week's table, from the start or after a line's sort key.
    EXPECT_EQ(page({{"week", "2026-W53"}})->week, "2026-W53");
    EXPECT_EQ(page({{"day", "2026-12-15"}, {"limit", "5"}})->day, "2026-12-15");
    // The key is a score and an entry id, "score:id". The score may span the whole int32_t range
    // and the id runs from 1 to the int64_t maximum, so the limits below are tried at their exact
    // ends.
    EXPECT_EQ(page({{"after", "560:17"}})->after, (SortKey{560, 17}));
    EXPECT_EQ(page({{"after", "-2147483648:1"}, {"week", "2027-W01"}})->after,
              (SortKey{INT32_MIN, 1}));
    EXPECT_EQ(page({{"after", "2147483647:9223372036854775807"}})->after,
              (SortKey{INT32_MAX, INT64_MAX}));
    // Some of these are well formed but contradict each other: a key together with an offset, even
    // an offset of 0, and a week together with a day. 2027 has no week 53, so a week must also
    // exist in the calendar.
    for (const auto& bad : std::vector<std::multimap<std::string, std::string>>{
             {{"after", "560"}},
             {{"after", "560:"}},
             {{"after", ":17"}},
             {{"after", "560:0"}},
             {{"after", "-0:17"}},
             {{"after", "+5:17"}},
             {{"after", "05:17"}},
             {{"after", "2147483648:1"}},
             {{"after", "-2147483649:1"}},
             {{"after", "560:17:1"}},
             {{"after", "560:17"}, {"offset", "0"}},
             {{"after", "560:17"}, {"after", "560:18"}},
             {{"week", "2027-W53"}},
             {{"week", "2027-01-04"}},
             {{"week", "2027-W01"}, {"day", "2027-01-04"}},
             {{"week", "2027-W01"}, {"week", "2027-W02"}}})
        EXPECT_FALSE(page(bad)) << bad.begin()->first << "=" << bad.begin()->second;

    // Ids start at 1 and follow the same strict spelling as the page's numbers.
    EXPECT_EQ(ParseEntryId("42"), 42);
    EXPECT_EQ(ParseEntryId("9223372036854775807"), INT64_MAX);
    for (const char* bad : {"0", "-1", "042", "", "1e3", "9223372036854775808", "12/"})
        EXPECT_FALSE(ParseEntryId(bad)) << bad;

    // The scheme's name is matched with its capital letter, and a token has to follow the space.
    EXPECT_EQ(BearerToken("Bearer abc"), "abc");
    for (const char* bad : {"", "Bearer ", "Bearer", "bearer abc", "Basic abc", "abc"})
        EXPECT_FALSE(BearerToken(bad)) << bad;

    // In a forwarded list each proxy adds the address it saw at the end, so the last one comes
    // from the nearest proxy and earlier ones came with the request. When the last is empty or no
    // address, there is no falling back to the one before.
    EXPECT_EQ(LastForwardedAddress("203.0.113.9"), "203.0.113.9");
    EXPECT_EQ(LastForwardedAddress("1.2.3.4, 2001:db8::1"), "2001:db8::1");
    for (const char* bad : {"", "1.2.3.4, ", "unknown", "1.2.3.4, <script>", "999.1.1.1"})
        EXPECT_FALSE(LastForwardedAddress(bad)) << bad;
}

TEST(RequestParsing, ABodyIsFramedOnlyByAChunkedCodingLastOrAContentLength) {
    const struct {
        // One string for each Transfer-Encoding line. Several lines count as one list, so
        // "chunked" then "gzip" is refused just like a single line with chunked not last.
        std::vector<std::string_view> lines;
        bool contentLength;
        bool http10;
        int status; // 0: taken
    } cases[] = {
        {{}, false, false, 0},
        {{}, true, false, 0},
        {{"chunked"}, false, false, 0},
        {{"Chunked"}, false, false, 0},
        {{" chunked ,"}, false, false, 0},
        {{"chunked, identity"}, false, false, 400},
        {{"chunked", "gzip"}, false, false, 400},
        {{"chunked, chunked"}, false, false, 400},
        {{"chunked", "chunked"}, false, false, 400},
        {{""}, false, false, 400},
        {{" , "}, false, false, 400},
        {{"chunked"}, true, false, 400},
        {{"gzip"}, true, false, 400},
        {{"chunked"}, false, true, 400},
        {{"identity"}, false, false, 501},
        {{"gzip, chunked"}, false, false, 501},
        {{"gzip", "chunked"}, false, false, 501},
        {{"x-unknown"}, false, false, 501},
        {{"chunked;ext=1"}, false, false, 501},
    };
    // The table keeps two refusals apart: 400 for a framing that contradicts itself, 501 for a
    // coding that is not supported. "gzip" with a Content-Length gives 400, so the clash of the
    // two headers outranks the unknown coding. Empty list items are skipped, as in " chunked ,",
    // but a list with nothing else in it is refused.
    for (const auto& c : cases) {
        const auto refusal = TransferEncodingRefusal(c.lines, c.contentLength, c.http10);
        std::string what;
        for (std::string_view line : c.lines) what += "[" + std::string(line) + "]";
        if (c.contentLength) what += " with Content-Length";
        if (c.http10) what += " in HTTP/1.0";
        // No refusal counts as status 0, which lets taken and refused cases share one table.
        EXPECT_EQ(refusal ? refusal->status : 0, c.status) << what;
        if (refusal) {
            EXPECT_FALSE(refusal->why.empty()) << what;
        }
    }
}

TEST(RequestParsing, ATargetSplitsIntoItsPathAndItsDecodedQuery) {
    // Only the query is decoded: "%20" stays in the path, while in the query "+" and "%20" become
    // spaces and "%2B" a plus. The order matters there, since decoding "%2B" first would turn that
    // plus into a space as well. Broken escapes such as "%zz" stay as written, empty pieces
    // between ampersands are dropped, and a name without "=" gets an empty value.
    const struct {
        const char* target;
        const char* path;
        std::multimap<std::string, std::string> params;
    } cases[] = {
        {"/api/v1/scores", "/api/v1/scores", {}},
        {"/api/v1/scores?", "/api/v1/scores", {}},
        {"/api/v1/scores?limit=5&offset=10", "/api/v1/scores", {{"limit", "5"}, {"offset", "10"}}},
        {"/s?limit=1&limit=2", "/s", {{"limit", "1"}, {"limit", "2"}}},
        {"/s?day=2026-12-15&&x", "/s", {{"day", "2026-12-15"}, {"x", ""}}},
        {"/s?n%61me=a%20b+c%2B", "/s", {{"name", "a b c+"}}},
        {"/s?bad=%zz%4", "/s", {{"bad", "%zz%4"}}},
        {"/a%20b?q=1", "/a%20b", {{"q", "1"}}},
    };
    for (const auto& c : cases) {
        const Target target = SplitTarget(c.target);
        EXPECT_EQ(target.path, c.path) << c.target;
        EXPECT_EQ(target.params, c.params) << c.target;
    }
}

TEST(RequestParsing, ClientsAreCountedByAddressAndIpv6ByTheirSlash64) {
    // An IPv6 client usually has a whole /64 to pick addresses from, so counting single addresses
    // would give it a new bucket for each. The first four groups make the key: two addresses under
    // 2001:db8:1:2 share one, and 2001:db8:1:3 has another. An IPv4 address mapped into IPv6 is
    // counted as plain IPv4, so the client has one bucket whichever way it connects. Text that is
    // no address is its own key.
    const struct {
        const char* address;
        const char* key;
    } cases[] = {
        {"203.0.113.9", "203.0.113.9"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::ffff:198.51.100.7", "198.51.100.7"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClientKey(c.address), c.key) << c.address;
}
