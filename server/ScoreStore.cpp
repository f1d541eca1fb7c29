/*
 * Picks a fixed sentence by the failure's kind; the API's 503 answer appends "; try again later".
 */
#include "server/ScoreStore.h"

namespace scores {

const char* StoreError::publicReason() const {
    switch (FProblem) {
    case Problem::Unreachable: return "the database does not answer";
    case Problem::CannotWrite:
        return "the database cannot take a write (its disk is full or it is read-only)";
    case Problem::Busy: return "the database is busy";
    // Leaves the switch so that every path ends in a return.
    case Problem::Failed: break;
    }
    return "the database failed";
}

} // namespace scores
