#pragma once
// POST /api/v1/rounds: a round played on a ticket, read, its ticket checked (server/Tickets.h),
// replayed by the verification pool, stored as this program writes it (server/PlayKey.h), and
// answered with its entry, and a daily round with its name's standing of the day. A play sent
// again, on any ticket, is answered with the entry it already has; nothing is stored twice.
#include "server/Http.h"
#include "server/ScoresApi.h"

namespace scores {

// The refusal of a body over kLargestSubmission, also where the HTTP layer refuses it unread.
inline constexpr char kTooLargeSubmission[] = "a recording is at most 64 KiB";

void SubmitRound(ServiceParts& parts, const Request& request, Response& response);

} // namespace scores
