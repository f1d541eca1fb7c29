// The service's command line: every option that takes a number takes it at both ends of its
// range into its own setting and refuses one outside it, or what is no number, with the range
// in the message; the options that take words, --help and --version, and what is not an option.
#include "server/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace scores;

namespace {

// What one call of ParseCommandLine leaves behind. The exit code starts at -1, which is neither
// the 0 nor the 2 the tests expect, so a call that never sets it fails those checks.
struct Parsed {
    std::optional<Settings> settings;
    std::string message;
    int exitCode = -1;
};

Parsed Parse(std::vector<std::string> words) {
    // argv[0] holds the program's name by convention, so the words under test begin at argv[1].
    words.insert(words.begin(), "zandrel-scores");
    std::vector<const char*> argv;
    // These pointers reach into the strings of words, which must stay unchanged until the call
    // below returns. No null pointer closes the array as it does in main, so the count alone marks
    // its end.
    for (const std::string& word : words) argv.push_back(word.c_str());
    Parsed parsed;
    parsed.settings = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.message,
                                       parsed.exitCode);
    return parsed;
}

// One row of the table of numeric options. The getter widens to long long, so that plain numbers
// and the counts of durations compare alike.
struct NumberCase {
    const char* option;
    int lowest;
    int highest;
    std::function<long long(const Settings&)> field;
};

} // namespace

TEST(ServiceSettings, EveryNumberGoesIntoItsOwnSettingWithinItsRangeAndNoFurther) {
    const NumberCase cases[] = {
        {"--port", 0, 65535, [](const Settings& s) { return s.port; }},
        {"--workers", 1, 256, [](const Settings& s) { return s.workers; }},
        {"--queue", 1, 100000, [](const Settings& s) { return s.queue; }},
        {"--http-threads", 1, 4096, [](const Settings& s) { return s.httpThreads; }},
        {"--io-threads", 1, 256, [](const Settings& s) { return s.ioThreads; }},
        {"--connections", 1, 1000000, [](const Settings& s) { return s.connections; }},
        {"--client-connections", 0, 1000000,
         [](const Settings& s) { return s.connectionsPerClient; }},
        {"--rate-limit", 0, 1000000, [](const Settings& s) { return s.rateLimit; }},
        {"--read-limit", 0, 1000000, [](const Settings& s) { return s.readLimit; }},
        {"--replay-cpu-limit", 1, 600000,
         [](const Settings& s) { return s.replayCpuLimit.count(); }},
        {"--table-cache", 0, 60000, [](const Settings& s) { return s.tableCacheLifetime.count(); }},
        {"--clock-offset", -1000000000, 1000000000,
         [](const Settings& s) { return s.clockOffset.count(); }},
    };
    const Settings defaults;
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.option);
        for (const int number : {c.lowest, c.highest}) {
            // The number travels as text, as from a shell: --port is tried with "0" and then with
            // "65535".
            const Parsed parsed = Parse({c.option, std::to_string(number)});
            ASSERT_TRUE(parsed.settings) << parsed.message;
            EXPECT_EQ(c.field(*parsed.settings), number);
            // Nothing but its own setting changes: each option writes one field.
            for (const NumberCase& other : cases) {
                // This compares pointers, not text, which is enough because both sides come from
                // the same array and no option has two rows.
                if (other.option == c.option) continue;
                // A default can equal at most one of the two ends, so an option that also wrote
                // its number into another field would show at the other end.
                EXPECT_EQ(other.field(*parsed.settings), other.field(defaults)) << other.option;
            }
        }
        const std::string range = std::string("zandrel-scores: ") + c.option +
                                  " takes a number from " + std::to_string(c.lowest) + " to " +
                                  std::to_string(c.highest) + "\n";
        // The step past each end is taken in long long, where it can't overflow an int: --port
        // gets "-1" and "65536". 12 and 5 lie within every range here, so "12x" and " 5" must be
        // refused for their form, which a lenient conversion would let through.
        for (const std::string& wrong : {std::to_string(static_cast<long long>(c.lowest) - 1),
                                         std::to_string(static_cast<long long>(c.highest) + 1),
                                         std::string("12x"), std::string(""), std::string(" 5")}) {
            const Parsed parsed = Parse({c.option, wrong});
            EXPECT_FALSE(parsed.settings) << wrong;
            EXPECT_EQ(parsed.message, range) << wrong;
            EXPECT_EQ(parsed.exitCode, 2) << wrong;
        }
    }
}

TEST(ServiceSettings, WordsHelpVersionAndWhatIsNoOption) {
    // The flag --trust-forwarded-for stands before another option on purpose: if it took a value,
    // it would swallow --admin-token-file and the path would be lost.
    const Parsed words =
        Parse({"--bind", "::1", "--db", "t.db", "--postgres", "dbname=z", "--web", "site",
               "--allow-origin", "https://a.example", "--allow-origin", "https://b.example",
               "--trust-forwarded-for", "--admin-token-file", "/run/credentials/admin-token"});
    ASSERT_TRUE(words.settings) << words.message;
    EXPECT_EQ(words.settings->bind, "::1");
    EXPECT_EQ(words.settings->database, "t.db");
    EXPECT_EQ(words.settings->postgres, "dbname=z");
    EXPECT_EQ(words.settings->webFolder, "site");
    // A repeated option adds to the list in the order given, rather than replacing the earlier
    // value.
    EXPECT_EQ(words.settings->allowedOrigins,
              (std::vector<std::string>{"https://a.example", "https://b.example"}));
    EXPECT_TRUE(words.settings->trustForwardedFor);
    EXPECT_EQ(words.settings->adminTokenFile, "/run/credentials/admin-token");

    // Help yields no settings even after a valid option, yet its exit code is 0, unlike the 2 of a
    // refusal.
    const Parsed help = Parse({"--port", "1", "--help"});
    EXPECT_FALSE(help.settings);
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(help.message.rfind("Usage: zandrel-scores", 0), 0u);
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.message.rfind("zandrel-scores ", 0), 0u);

    struct Refusal {
        std::vector<std::string> words;
        std::string message;
    };
    // An option at the end without its value, a word that is no option, and an unknown option,
    // where the message names --colour and not the "red" after it.
    const Refusal refusals[] = {
        {{"--port"}, "zandrel-scores: --port needs a value\n"},
        {{"stray"}, "zandrel-scores: stray: unknown argument\n"},
        {{"--colour", "red"}, "zandrel-scores: unknown option --colour\n"},
    };
    for (const Refusal& r : refusals) {
        const Parsed parsed = Parse(r.words);
        EXPECT_FALSE(parsed.settings) << r.message;
        EXPECT_EQ(parsed.message, r.message);
        EXPECT_EQ(parsed.exitCode, 2);
    }
}
