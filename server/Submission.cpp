#include "server/Submission.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "recording/RecordingRules.h"
#include "server/ApiAnswers.h"
#include "server/Sha256.h"

#include <nlohmann/json.hpp>

namespace scores {
namespace {

using nlohmann::json;

constexpr char kRemovedRound[] = "the round was taken off the table and is not taken again";

json EntryJson(const TableEntry& entry) {
    return {{"id", entry.id}, {"name", entry.name}, {"score", entry.score}, {"rank", entry.rank}};
}

// A submission whose ticket has an entry already: the same round (an exact copy, or one renamed,
// with another summary or an extra section) is answered with that entry; another round on the
// same ticket is refused. Nothing is stored either way.
void AnswerUsedTicket(ServiceParts& parts, const TableEntry& first,
                      const recording::Recording& round, Response& response) {
    std::string error;
    const std::optional<std::vector<uint8_t>> stored = parts.store.recording(first.id);
    const std::optional<recording::Recording> firstRound =
        stored ? recording::DecodeRecording(*stored, kZandrelVersion, error) : std::nullopt;
    if (firstRound && recording::SameRound(*firstRound, round)) {
        Reply(response, 200, EntryJson(first));
        return;
    }
    Refuse(response, 422, "the round's ticket has been used for another round");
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

    // The ticket, before anything costs work: genuine, of a round not stored or removed yet,
    // unexpired, and naming the seed the round was played on.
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
    // A round sent again is answered with its entry, without replaying it again.
    if (std::optional<TableEntry> first = parts.store.findByTicket(ticket->id)) {
        AnswerUsedTicket(parts, *first, *round, response);
        return;
    }
    if (parts.store.wasRemoved(ticket->id)) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    const int64_t now = SecondsSince1970(parts.settings);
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
    // Kept as this program writes it: the sections it knows, the summary the replay reached.
    // Whatever else the submitted bytes held is not stored.
    round->score = verdict.result.score;
    round->shots = verdict.result.shots;
    round->hits = verdict.result.hits;
    round->frames = verdict.result.frames;
    NewEntry entry;
    entry.name = engine::Windows1252ToUtf8(verdict.result.playerName);
    entry.score = verdict.result.score;
    entry.shots = verdict.result.shots;
    entry.hits = verdict.result.hits;
    entry.frames = verdict.result.frames;
    entry.digest = recording::DigestText(verdict.result.digest);
    entry.gameVersion = kZandrelVersion;
    entry.submittedAt = now;
    entry.recording = recording::EncodeRecording(*round);
    entry.recordingHash = HexText(Sha256(entry.recording));
    entry.ticket = ticket->id;
    if (ticket->daily) entry.day = DayText(DayOf(ticket->issuedAt));
    // Answered only once the store has committed it.
    const StoredRound stored = parts.store.add(entry);
    if (stored.removed) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    if (stored.alreadyThere) {
        // Another submission of the same ticket came first, while this one was replayed.
        AnswerUsedTicket(parts, stored.entry, *round, response);
        return;
    }
    parts.tableCache.forget();
    Reply(response, 201, EntryJson(stored.entry));
}

} // namespace scores
