/*
 * Turns the program's command line into a Settings value, or into a message and an exit code when
 * the service is not to start. ParseCommandLine walks the arguments once, left to right, over a
 * Settings that begins with its defaults. Options with a whole number go through the
 * kNumberOptions table, which holds each one's range and the setter for its field, while flags and
 * text options are handled by name in the loop. SubmissionLimits is used on finished settings and
 * derives from them the limits for checking a sent round.
 */
#include "server/Settings.h"

#include "ZandrelVersion.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace scores {
namespace {

// Plain text that nothing ties to the code: a default, a range or an option changed in Settings or
// in the parser has to be changed here by hand too.
constexpr char kUsage[] =
    "Usage: zandrel-scores [OPTION]...\n"
    "The online high score table of Zandrel: every entry a recorded round that this service\n"
    "replayed with the game's own code.\n"
    "\n"
    "  --bind ADDR          listen on this address (default 127.0.0.1)\n"
    "  --port N             listen on this port (default 8080)\n"
    "  --db FILE            keep the table in this SQLite file (default zandrel-scores.db)\n"
    "  --postgres URL       keep the table in PostgreSQL instead (libpq connection string;\n"
    "                       give a password through PGPASSWORD or ~/.pgpass, not here)\n"
    "  --web DIR            serve the browser build's folder at /\n"
    "  --workers N          rounds replayed side by side (default: one per core)\n"
    "  --queue N            submissions that may wait for a worker (default: four per worker)\n"
    "  --http-threads N     requests answered side by side on the pool\n"
    "  --io-threads N       threads serving the connections (default: one a core, 8 at most)\n"
    "  --connections N      connections open at once (default 1000); when all are taken, the\n"
    "                       one idle longest makes room for a new one\n"
    "  --client-connections N  connections open at once from one client address (an IPv6\n"
    "                       /64); default 8, 0: no cap (behind a proxy, which caps them)\n"
    "  --rate-limit N       rounds one client (an address, an IPv6 /64) may send at once,\n"
    "                       then one a minute; a replay over 0.5 s of CPU counts as one\n"
    "                       round per 0.5 s (default 20; 0: no limit); tickets alike\n"
    "  --read-limit N       table reads and recordings one client may fetch a second, in\n"
    "                       bursts of five seconds' worth (default 10; 0: no limit)\n"
    "  --trust-forwarded-for  take the client's address from X-Forwarded-For (behind a proxy)\n"
    "  --allow-origin ORIGIN  send CORS headers to pages of this origin (repeatable)\n"
    "  --replay-cpu-limit MS  CPU time one replay may take (default 5000)\n"
    "  --table-cache MS     reuse a page of the table this long (default 1000; 0: never);\n"
    "                       rounds this process accepts show at once\n"
    "  --admin-token-file FILE  enable DELETE /api/v1/rounds/ID with \"Authorization:\n"
    "                       Bearer TOKEN\", TOKEN being what the file holds (under systemd:\n"
    "                       LoadCredential=admin-token:..., and "
    "$CREDENTIALS_DIRECTORY/admin-token)\n"
    "  --help, --version\n";

// The whole text must be one decimal number within the bounds, both included. For "80x" the
// conversion stops before the x, so `stop` is not `end` and the text is refused; an empty text, a
// leading space or plus sign, and a number too large for an int fail as well. `value` may already
// be written when the range check fails, so use it only after true.
bool ParseNumber(const char* text, int lowest, int highest, int& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, failure] = std::from_chars(text, end, value);
    return failure == std::errc() && stop == end && value >= lowest && value <= highest;
}

// Puts an option's number into a field of the settings: a count, or a duration in the field's
// own unit.
template <auto Field> void SetField(Settings& settings, int number) {
    using Value = std::remove_reference_t<decltype(settings.*Field)>;
    settings.*Field = Value(number);
}

// The options that take a whole number, the numbers they take and where each goes.
struct NumberOption {
    std::string_view name;
    int lowest;
    int highest;
    // A plain function pointer: each instance of SetField has this same signature whatever its
    // field's type, which lets one table serve counts and durations.
    void (*set)(Settings&, int);
};

// Both bounds are accepted, so "--queue 0" is refused while "--rate-limit 0" passes and means no
// limit. A new numeric option needs only a row here to be parsed.
constexpr NumberOption kNumberOptions[] = {
    {"--port", 0, 65535, SetField<&Settings::port>},
    {"--workers", 1, 256, SetField<&Settings::workers>},
    {"--queue", 1, 100000, SetField<&Settings::queue>},
    {"--http-threads", 1, 4096, SetField<&Settings::httpThreads>},
    {"--io-threads", 1, 256, SetField<&Settings::ioThreads>},
    {"--connections", 1, 1000000, SetField<&Settings::connections>},
    {"--client-connections", 0, 1000000, SetField<&Settings::connectionsPerClient>},
    {"--rate-limit", 0, 1000000, SetField<&Settings::rateLimit>},
    {"--read-limit", 0, 1000000, SetField<&Settings::readLimit>},
    {"--replay-cpu-limit", 1, 600000, SetField<&Settings::replayCpuLimit>},
    {"--table-cache", 0, 60000, SetField<&Settings::tableCacheLifetime>},
    // Not in the usage: for tests.
    {"--clock-offset", -1000000000, 1000000000, SetField<&Settings::clockOffset>},
};

// Null means that the name is not a numeric option, which the caller takes as a sign to try the
// text options. The pointer leads into the constant table and stays valid.
const NumberOption* FindNumberOption(std::string_view name) {
    for (const NumberOption& option : kNumberOptions)
        if (option.name == name) return &option;
    return nullptr;
}

} // namespace

recording::CheckLimits SubmissionLimits(const Settings& settings) {
    recording::CheckLimits limits = recording::kSentRoundLimits;
    // The parser takes no replay limit below 1, so the default steps in only for settings that got
    // a zero or negative limit some other way. The other limits stay those of kSentRoundLimits.
    limits.cpu =
        settings.replayCpuLimit.count() > 0 ? settings.replayCpuLimit : kDefaultReplayCpuLimit;
    return limits;
}

// On nothing returned, `message` is what to print and `exitCode` what to exit with: 0 for help and
// version, 2 for a mistake. On success `message` is left untouched and `exitCode` is still 2, so
// look at them only when no settings come back. The first argument that ends the parsing decides:
// "--port x --help" reports the port.
std::optional<Settings> ParseCommandLine(int argc, const char* const* argv, std::string& message,
                                         int& exitCode) {
    Settings settings;
    exitCode = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            message = kUsage;
            exitCode = 0;
            return std::nullopt;
        }
        if (option == "--version") {
            message = std::string("zandrel-scores ") + kZandrelVersion + "\n";
            exitCode = 0;
            return std::nullopt;
        }
        if (option == "--trust-forwarded-for") {
            settings.trustForwardedFor = true;
            continue;
        }
        // Every option handled below takes a value, so one without a value must be dealt with
        // above this check. With "--port" as the last argument the message says that it needs a
        // value; a last word without the dashes is called an unknown argument.
        if (i + 1 >= argc) {
            message = "zandrel-scores: " + option +
                      (option.rfind("--", 0) == 0 ? " needs a value\n" : ": unknown argument\n");
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like, which lets "--clock-offset -60"
        // through as a negative number; it also means that "--web --help" names a folder "--help".
        // Stepping `i` here keeps the loop from reading the value as an option.
        const char* value = argv[++i];
        if (const NumberOption* numeric = FindNumberOption(option)) {
            int number = 0;
            if (!ParseNumber(value, numeric->lowest, numeric->highest, number)) {
                message = "zandrel-scores: " + option + " takes a number from " +
                          std::to_string(numeric->lowest) + " to " +
                          std::to_string(numeric->highest) + "\n";
                return std::nullopt;
            }
            numeric->set(settings, number);
        } else if (option == "--bind") {
            settings.bind = value;
        } else if (option == "--db") {
            settings.database = value;
        } else if (option == "--postgres") {
            settings.postgres = value;
        } else if (option == "--web") {
            settings.webFolder = value;
        } else if (option == "--allow-origin") {
            // Adds to the list, so each repeat allows one more origin; for the other options with
            // a value, the last one given wins.
            settings.allowedOrigins.push_back(value);
        } else if (option == "--admin-token-file") {
            settings.adminTokenFile = value;
        } else {
            message = "zandrel-scores: unknown option " + option + "\n";
            return std::nullopt;
        }
    }
    // Text values are kept as given: no file, folder or address has been looked at yet, and both
    // "--db" and "--postgres" may be set.
    return settings;
}

} // namespace scores
