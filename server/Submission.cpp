#include "server/Submission.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "recording/RecordingRules.h"
#include "server/ApiAnswers.h"
#include "server/PlayKey.h"
#include "server/Sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace scores {
namespace {

using nlohmann::json;

constexpr char kRemovedRound[] = "the round was taken off the table and is not taken again";

// The entry, its rank and the whole table's size, and for a daily round the day's standing of
// its name: the rank of its first daily round of the day (the one on the day's table) among the
// day's entries.
json EntryJson(ServiceParts& parts, const TableEntry& entry, const std::string& day) {
    json answer = {{"id", entry.id},
                   {"name", entry.name},
                   {"score", entry.score},
                   {"rank", entry.rank},
                   {"size", entry.tableSize}};
    if (day.empty()) return answer;
    if (const std::optional<DayStanding> standing = parts.store.dayStanding(day, entry.name))
        answer["daily"] = {{"day", day},
                           {"rank", standing->rank},
                           {"entries", standing->entries},
                           {"score", standing->score},
                           {"first", standing->entryId == entry.id}};
    return answer;
}

// Whether the entry `first` is of the same play as `key`. An entry stored before plays had keys
// is read back and keyed now.
bool SamePlay(ServiceParts& parts, const TableEntry& first, const std::string& key) {
    if (!first.playKey.empty()) return first.playKey == key;
    std::string error;
    const std::optional<std::vector<uint8_t>> stored = parts.store.recording(first.id);
    const std::optional<recording::Recording> firstRound =
        stored ? recording::DecodeRecording(*stored, kZandrelVersion, error) : std::nullopt;
    return firstRound && PlayKey(*firstRound) == key;
}

// A submission whose ticket has an entry already, or whose play has one: the same play (an
// exact copy, or one renamed, respelled, on another ticket, with another summary or an extra
// section) is answered with that entry; another round on a used ticket is refused. Nothing is
// stored either way.
void AnswerStoredBefore(ServiceParts& parts, const TableEntry& first, const std::string& key,
                        const std::string& day, Response& response) {
    if (SamePlay(parts, first, key)) {
        Reply(response, 200, EntryJson(parts, first, day));
        return;
    }
    Refuse(response, 422, "the round's ticket has been used for another round");
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

} // namespace

void SubmitRound(ServiceParts& parts, const Request& request, Response& response) {
    const std::string client = Client(request, parts.settings);
    if (!WithinLimit(parts.submissions, client, "rounds", response)) return;
    if (request.body.size() > kLargestSubmission) {
        Refuse(response, 413, kTooLargeSubmission);
        return;
    }
    const std::vector<uint8_t> bytes(request.body.begin(), request.body.end());
    const int64_t arrivedMs = MillisecondsSince1970(parts.settings);
    const int64_t now = arrivedMs / 1000;
    std::string error;
    // Read within the answers' limit of a sent round, so that reading it costs little more
    // than its size; the replay checks every rule again.
    std::optional<recording::Recording> round =
        recording::ReadRecording(bytes, error, SubmissionLimits(parts.settings).largestAnswers);
    if (!round) {
        json refusal = {{"error", "the round does not verify: " + error}};
        // A round of another version: the client says which, and keeps it.
        const auto summary = recording::DecodeRecordingSummary(bytes, error);
        if (summary && summary->gameVersion != kZandrelVersion)
            refusal["gameVersion"] = kZandrelVersion;
        Reply(response, 422, refusal);
        return;
    }

    // The ticket, before anything costs work (server/Tickets.h, T1 to T8).
    if (round->ticket.empty()) {
        Refuse(response, 422,
               "the round was played without a ticket: a round is sent only on a ticket of "
               "this service (POST /api/v1/tickets) asked for before it");
        return;
    }
    TicketFault fault = TicketFault::None;
    const std::optional<Ticket> ticket = parts.ticketOffice.read(round->ticket, fault);
    if (!ticket) {
        Refuse(response, 422,
               fault == TicketFault::Altered ? "the round's ticket has been altered"
                                             : "the round's ticket was not issued by this service");
        return;
    }
    const std::string day = ticket->daily ? DayText(DayOf(ticket->issuedAt)) : "";
    // Answers that do not read have no key, and the replay refuses them below.
    const std::string playKey = PlayKey(*round).value_or("");
    // A play sent again is answered with its entry, without replaying it again.
    if (std::optional<TableEntry> first = parts.store.findRound(ticket->id, playKey)) {
        AnswerStoredBefore(parts, *first, playKey, day, response);
        return;
    }
    if (parts.store.wasRemoved(ticket->id, playKey)) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    if (now > ticket->expiresAt()) {
        Refuse(response, 422,
               "the round's ticket has expired: a round is sent within " +
                   std::to_string(kTicketLifetime.count()) + " minutes of its ticket");
        return;
    }
    if (round->randomState != ticket->seed) {
        Refuse(response, 422, "the round was not played on its ticket's seed");
        return;
    }
    // Its ticket's time is whole seconds, cut down: the round is given up to a second more.
    const int64_t sinceTicketMs = arrivedMs - ticket->issuedAt * 1000;
    const uint64_t lengthMs = recording::RoundLengthMs(round->answers).value_or(0);
    if (sinceTicketMs < static_cast<int64_t>(lengthMs) - kRoundTimeSlack.count() * 1000) {
        Refuse(response, 422,
               "the round arrived sooner after its ticket than it can be played: it lasts " +
                   Seconds(static_cast<double>(lengthMs) / 1000.0) +
                   " on its own clock, and its ticket was issued " +
                   Seconds(static_cast<double>(std::max<int64_t>(sinceTicketMs, 0)) / 1000.0) +
                   " before it arrived");
        return;
    }

    std::optional<std::future<recording::Verdict>> pending = parts.pool.submit(bytes);
    if (!pending) {
        response.setHeader("Retry-After", std::to_string(kBusyRetryAfter));
        Refuse(response, 503, "the service is busy checking other rounds; try again later");
        return;
    }
    const recording::Verdict verdict = pending->get();
    // A round's worth of CPU is in the token taken; a replay that took more pays for the rest.
    parts.submissions.charge(
        client, std::chrono::duration<double>(verdict.cpuTime) / kReplayCpuPerRound - 1.0,
        RateLimiter::Clock::now());
    if (!verdict.ok()) {
        Refuse(response, 422, "the round does not verify: " + verdict.error);
        return;
    }
    NewEntry entry;
    entry.name = engine::Windows1252ToUtf8(verdict.result.playerName);
    entry.score = verdict.result.score;
    entry.shots = verdict.result.shots;
    entry.hits = verdict.result.hits;
    entry.frames = verdict.result.frames;
    entry.digest = recording::DigestText(verdict.result.digest);
    entry.gameVersion = kZandrelVersion;
    entry.submittedAt = now;
    // Kept as this program writes it, never as it came (server/PlayKey.h).
    entry.recording = KeptRecording(*round, verdict.result, ticket->issuedAt, now);
    entry.recordingHash = HexText(Sha256(entry.recording));
    entry.ticket = ticket->id;
    entry.day = day;
    entry.playKey = playKey;
    // Answered only once the store has committed it.
    const StoredRound stored = parts.store.add(entry);
    if (stored.removed) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    if (stored.alreadyThere) {
        // Another submission of the same ticket or play came first, while this one was
        // replayed.
        AnswerStoredBefore(parts, stored.entry, playKey, day, response);
        return;
    }
    parts.tableCache.forget();
    Reply(response, 201, EntryJson(parts, stored.entry, day));
}

} // namespace scores
