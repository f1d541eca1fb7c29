#pragma once
// POST /api/v1/rounds: a round played on a ticket, read, its ticket checked, replayed by the
// verification pool, stored as this program encodes it, and answered with its entry. A round
// sent again is answered with the entry it already has; nothing is stored twice.
#include "server/Http.h"
#include "server/ScoresApi.h"

namespace scores {

// The refusal of a body over kLargestSubmission, also where the HTTP layer refuses it unread.
inline constexpr char kTooLargeSubmission[] = "a recording is at most 64 KiB";

void SubmitRound(ServiceParts& parts, const Request& request, Response& response);

} // namespace scores
