/*
 * Selects the schema steps a database still lacks and hands their SQL to the caller's function,
 * oldest first.
 */
#include "server/Schema.h"

#include "server/ScoreStore.h"

#include <string>

namespace scores {

void Migrate(int version, bool postgres, const std::function<void(const char*, int)>& apply) {
    if (version > kSchemaVersion)
        throw StoreError(StoreError::Problem::Failed, "the database's schema (version " +
                                                          std::to_string(version) +
                                                          ") is newer than this program's");
    // A database at version 1 gets steps 2 and 3; one at 3, nothing.
    for (const Migration& step : kMigrations)
        if (step.version > version) apply(postgres ? step.postgres : step.sqlite, step.version);
}

} // namespace scores
