// The table in PostgreSQL, for several processes (or machines) sharing one table: the service
// keeps no state of its own. A small pool of connections, each with the statements prepared on
// it.
//
// Outages: a restarted server breaks every connection of the pool, so a statement that finds
// its connection broken drops every idle one and runs once more on a new connection. That is
// safe for every statement here: an entry is stored once per ticket and play (its ticket marked
// and its round counted with it, in its transaction), a removal marks a round once, the tickets'
// secret is kept once, a deal that is tried again deals a ticket more (an attempt never used),
// reads and the health check's write change nothing twice. A server that cannot be reached
// (refused, or no answer within the connect timeout) is tried again once a second, by whichever
// call comes then; every other call fails at once meanwhile, so that the service answers 503 at
// once instead of holding every request for seconds.
#include "server/CountedTables.h"
#include "server/Schema.h"
#include "server/ScoreStore.h"
#include "server/Sha256.h"
#include "server/TableQueries.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <type_traits>

namespace scores {
namespace {

using Clock = std::chrono::steady_clock;
using Problem = StoreError::Problem;

// Any number, the same in every process: held while the schema is checked and migrated, so
// that processes starting together migrate it once.
constexpr int64_t kMigrationLock = 0x5A4E444C;
// How long a call waits for a connection of the pool to come free.
constexpr auto kLeaseDeadline = std::chrono::seconds(2);
// How often a server that could not be reached is tried again.
constexpr auto kReconnectInterval = std::chrono::seconds(1);

// How often a transaction that the server broke off for a deadlock is run again.
constexpr int kDeadlockAttempts = 3;

// The statements of each kind of table (TableQueries.h), under these names.
constexpr struct {
    TableKind kind;
    const char* page;
    const char* pageAfter;
    const char* standing;
    const char* size;
} kTableStatements[] = {
    {TableKind::Whole, "whole_page", "whole_page_after", nullptr, "whole_size"},
    {TableKind::Day, "day_page", "day_page_after", "day_standing", "day_size"},
    {TableKind::Week, "week_page", "week_page_after", nullptr, "week_size"},
};

// Prepared on every connection under these names, with those of kTableStatements.
constexpr const char* kStatements[][2] = {
    {"insert_entry", kInsertEntry},
    {"keep_daily_first", kKeepDailyFirst},
    {"keep_weekly_best", kKeepWeeklyBest},
    {"replace_weekly_best", kReplaceWeeklyBest},
    {"count_on_table", kCountOnTable},
    {"keep_departure", kKeepDeparture},
    {"removed_entry", kRemovedEntry},
    {"remove_daily_first", kRemoveDailyFirst},
    {"remove_weekly_best", kRemoveWeeklyBest},
    {"forget_old_tickets", kForgetOldTickets},
    {"unused_tickets_of_client", kUnusedTicketsOfClient},
    {"latest_ticket_of_client", kLatestTicketOfClient},
    {"keep_ticket", kKeepTicket},
    {"mark_ticket_used", kMarkTicketUsed},
    {"count_attempt", kCountAttempt},
    {"count_round", kCountRound},
    {"attempt_counts", kAttemptCounts},
    // Held by a deal to the end of its transaction: a client's deals one at a time, whichever
    // process makes them (the two-number locks are apart from the migration's one-number lock).
    {"lock_client", "SELECT pg_advisory_xact_lock(1515078732, hashtext($1))"},
    // Held by a submission to the end of its transaction: one score's entries one at a time, so
    // that their arrivals on each table go up with their ids (CountedTables.h).
    {"lock_score", "SELECT pg_advisory_xact_lock(1515078733, $1)"},
    // A name's best of the week, locked: a round of the same name beside it waits, then sees
    // this one's.
    {"weekly_best_of_name", "SELECT entry_id, score, arrival FROM weekly_bests"
                            " WHERE week = $1 AND name = $2 FOR UPDATE"},
    {"keep_ticket_secret", kKeepTicketSecret},
    {"ticket_secret", kTicketSecret},
    {"recording", kRecordingOfEntry},
    {"count_watch", kCountWatch},
    {"removed_round", kRemovedRound},
    {"mark_removed", kMarkRemoved},
    {"remove", kRemoveEntry},
    {"write_health_check", kWriteHealthCheck},
    {"schema_version", kSchemaVersionQuery},
    {"share_picture", kSharePicture},
    {"keep_share_picture", kKeepSharePicture},
    {"drop_orphan_share_picture", kDropOrphanSharePicture},
};

// The lines a page query of TableQueries.h read, ranked after the `before` lines ahead of the
// page (its offset; -1 for a page after a line, whose query says), and the table's size.
TableLines Lines(const pqxx::result& rows, int64_t before) {
    const bool afterLine = before < 0;
    const int watched = afterLine ? 6 : 5;
    TableLines lines;
    for (const pqxx::row& row : rows) {
        lines.size = row[4].as<int64_t>();
        if (lines.entries.empty() && afterLine) before = row[5].as<int64_t>();
        lines.entries.push_back({.id = row[0].as<int64_t>(),
                                 .rank = before + static_cast<int64_t>(lines.entries.size()) + 1,
                                 .name = row[1].as<std::string>(),
                                 .score = row[2].as<int32_t>(),
                                 .submittedAt = row[3].as<int64_t>(),
                                 .watched = row[watched].as<int64_t>()});
    }
    return lines;
}

const auto& StatementsOf(TableKind kind) {
    for (const auto& statements : kTableStatements)
        if (statements.kind == kind) return statements;
    return kTableStatements[0];
}

std::optional<TableEntry> EntryOfTicketOrPlay(pqxx::transaction_base& transaction,
                                              const std::string& ticket,
                                              const std::string& playKey) {
    const pqxx::result rows = transaction.exec_prepared("entry_of_ticket_or_play", ticket, playKey);
    if (rows.empty()) return std::nullopt;
    const pqxx::row row = rows[0];
    return TableEntry{.id = row[0].as<int64_t>(),
                      .rank = row[4].as<int64_t>(),
                      .name = row[1].as<std::string>(),
                      .score = row[2].as<int32_t>(),
                      .submittedAt = row[3].as<int64_t>(),
                      .playKey = row[5].as<std::string>(),
                      .tableSize = row[6].as<int64_t>()};
}

// The statements of CountedTables.h, in the submission's or the removal's transaction.
class Writer final : public TableWriter {
  public:
    explicit Writer(pqxx::transaction_base& transaction) : FTransaction(transaction) {}

    bool keep(const char* sql, const std::string& board, const NewEntry& entry,
              int64_t id) override {
        const char* name = sql == kKeepDailyFirst   ? "keep_daily_first"
                           : sql == kKeepWeeklyBest ? "keep_weekly_best"
                                                    : "replace_weekly_best";
        return FTransaction
                   .exec_prepared(name, board, entry.name, id, entry.score, entry.submittedAt)
                   .affected_rows() > 0;
    }
    std::optional<CountedLine> weeklyBest(const std::string& week,
                                          const std::string& name) override {
        const pqxx::result rows = FTransaction.exec_prepared("weekly_best_of_name", week, name);
        if (rows.empty()) return std::nullopt;
        return CountedLine{week, rows[0][1].as<int32_t>(), rows[0][2].as<int64_t>()};
    }
    void count(const std::string& board, int32_t score, int delta) override {
        FTransaction.exec_prepared("count_on_table", board, score, BandOf(score), delta,
                                   delta > 0 ? 1 : 0);
    }
    void keepDeparture(const CountedLine& line) override {
        FTransaction.exec_prepared("keep_departure", line.board, line.score, line.arrival);
    }

  private:
    pqxx::transaction_base& FTransaction;
};

bool WasRemoved(pqxx::transaction_base& transaction, const std::string& hash,
                const std::string& digest, const std::string& ticket, const std::string& playKey) {
    return !transaction.exec_prepared("removed_round", hash, digest, ticket, playKey).empty();
}

// The tickets the rows of kUnusedTicketsOfClient or kLatestTicketOfClient name.
std::vector<KeptTicket> TicketsOfRows(const pqxx::result& rows) {
    std::vector<KeptTicket> tickets;
    for (const pqxx::row& row : rows)
        tickets.push_back({row[0].as<std::string>(), row[1].as<std::string>(),
                           static_cast<uint32_t>(row[2].as<int64_t>()), false, row[3].as<int64_t>(),
                           row[4].as<int64_t>(), row[5].as<int64_t>()});
    return tickets;
}

// What a failure of the database means for the service (SQLSTATE classes: 08 connection, 25006
// read-only, 53 insufficient resources, 57P administrator's shutdown).
StoreError Classified(const std::exception& failure) {
    if (const auto* known = dynamic_cast<const StoreError*>(&failure)) return *known;
    Problem problem = Problem::Failed;
    if (dynamic_cast<const pqxx::broken_connection*>(&failure) ||
        dynamic_cast<const pqxx::in_doubt_error*>(&failure)) {
        problem = Problem::Unreachable;
    } else if (const auto* sql = dynamic_cast<const pqxx::sql_error*>(&failure)) {
        const std::string state = sql->sqlstate();
        if (state == "25006" || state == "53100")
            problem = Problem::CannotWrite;
        else if (state.rfind("53", 0) == 0)
            problem = Problem::Busy;
        else if (state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0)
            problem = Problem::Unreachable;
    }
    return StoreError(problem, failure.what());
}

class PostgresStore final : public ScoreStore {
  public:
    PostgresStore(const std::string& url, int connections)
        : FConnectionString(PostgresConnectionString(url)),
          FMaxConnections(connections < 1 ? 1 : connections) {
        run([this](pqxx::connection& connection) {
            migrate(connection);
            return 0;
        });
    }

    StoredRound add(const NewEntry& entry) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("lock_score", entry.score);
            const pqxx::result inserted = transaction.exec_prepared(
                "insert_entry", entry.name, entry.score, entry.shots, entry.hits,
                int64_t{entry.frames}, entry.digest, entry.gameVersion, entry.submittedAt,
                entry.recordingHash,
                pqxx::binarystring(entry.recording.data(), entry.recording.size()), entry.ticket,
                entry.day, entry.playKey);
            // Looked for after the insert: a removal of the same round committed meanwhile made
            // the insert wait for it, and shows now.
            if (WasRemoved(transaction, entry.recordingHash, entry.digest, entry.ticket,
                           entry.playKey)) {
                transaction.abort();
                return StoredRound{{}, false, true};
            }
            const bool isNew = inserted.affected_rows() > 0;
            if (isNew) {
                transaction.exec_prepared("mark_ticket_used", entry.submittedAt, entry.ticket);
                Writer writer(transaction);
                PutOnTables(writer, entry, inserted[0][0].as<int64_t>());
                // Last: every submission counts itself on the day's one row.
                transaction.exec_prepared("count_round", entry.submittedAt / 86400);
            }
            std::optional<TableEntry> stored =
                EntryOfTicketOrPlay(transaction, entry.ticket, entry.playKey);
            if (!stored) throw StoreError(Problem::Failed, "the entry just stored cannot be read");
            transaction.commit();
            return StoredRound{*stored, !isNew, false};
        });
    }

    std::optional<TableEntry> findRound(const std::string& ticket,
                                        const std::string& playKey) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return EntryOfTicketOrPlay(transaction, ticket, playKey);
        });
    }

    bool wasRemoved(const std::string& ticket, const std::string& playKey) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return WasRemoved(transaction, "", "", ticket, playKey);
        });
    }

    TableLines page(const TablePage& page) override {
        const auto& statements = StatementsOf(!page.day.empty()    ? TableKind::Day
                                              : !page.week.empty() ? TableKind::Week
                                                                   : TableKind::Whole);
        return run([&](pqxx::connection& connection) {
            // One statement, one snapshot: the lines and the counts agree.
            pqxx::nontransaction transaction(connection);
            TableLines lines =
                page.after ? Lines(transaction.exec_prepared(statements.pageAfter, BoardOf(page),
                                                             page.after->score, page.after->id,
                                                             BandOf(page.after->score), page.limit),
                                   -1)
                           : Lines(transaction.exec_prepared(statements.page, BoardOf(page),
                                                             page.limit, page.offset),
                                   page.offset);
            if (lines.entries.empty())
                lines.size =
                    transaction.exec_prepared(statements.size, BoardOf(page))[0][0].as<int64_t>();
            return lines;
        });
    }

    std::optional<DayStanding> dayStanding(const std::string& day,
                                           const std::string& name) override {
        return run([&](pqxx::connection& connection) -> std::optional<DayStanding> {
            pqxx::nontransaction transaction(connection);
            const pqxx::result rows =
                transaction.exec_prepared(StatementsOf(TableKind::Day).standing, day, name);
            if (rows.empty()) return std::nullopt;
            return DayStanding{rows[0][0].as<int64_t>(), rows[0][1].as<int32_t>(),
                               rows[0][2].as<int64_t>(), rows[0][3].as<int64_t>()};
        });
    }

    bool entryWasRemoved(int64_t id) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return !transaction.exec_prepared("removed_entry", id).empty();
        });
    }

    KeptTicket deal(const std::string& client, bool daily, int64_t now,
                    const std::function<KeptTicket(const ClientTickets&)>& choose) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("forget_old_tickets", now - 86400);
            ClientTickets before;
            if (!daily) {
                transaction.exec_prepared("lock_client", client);
                before.unused = TicketsOfRows(
                    transaction.exec_prepared("unused_tickets_of_client", client, now));
                const std::vector<KeptTicket> latest =
                    TicketsOfRows(transaction.exec_prepared("latest_ticket_of_client", client));
                if (!latest.empty()) before.latest = latest.front();
            }
            KeptTicket ticket = choose(before);
            for (const KeptTicket& unused : before.unused)
                if (unused.id == ticket.id) return ticket; // handed back as it is
            transaction.exec_prepared("keep_ticket", ticket.id, client, ticket.text,
                                      int64_t{ticket.seed}, int{ticket.daily}, ticket.issuedAt,
                                      ticket.seedSince, ticket.expiresAt);
            transaction.exec_prepared("count_attempt", now / 86400);
            transaction.commit();
            return ticket;
        });
    }

    AttemptCounts attempts(int64_t day) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            const pqxx::row row = transaction.exec_prepared("attempt_counts", day)[0];
            return AttemptCounts{row[0].as<int64_t>(), row[1].as<int64_t>(), row[2].as<int64_t>(),
                                 row[3].as<int64_t>()};
        });
    }

    std::optional<std::vector<uint8_t>> recording(int64_t id) override {
        return bytesOf("recording", id);
    }

    void countWatch(int64_t id) override {
        run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("count_watch", id);
            transaction.commit();
            return 0;
        });
    }

    bool remove(int64_t id, int64_t removedAt) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("mark_removed", removedAt, id);
            std::vector<CountedLine> left;
            for (const char* statement : {"remove", "remove_daily_first", "remove_weekly_best"})
                for (const pqxx::row& row : transaction.exec_prepared(statement, id))
                    left.push_back(
                        {row[0].as<std::string>(), row[1].as<int32_t>(), row[2].as<int64_t>()});
            Writer writer(transaction);
            TakeOffTables(writer, left);
            transaction.commit();
            return !left.empty();
        });
    }

    void checkHealth() override {
        run([](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("write_health_check", int64_t{std::time(nullptr)});
            transaction.commit();
            return 0;
        });
    }

    std::vector<uint8_t> ticketSecret(const std::vector<uint8_t>& fresh) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("keep_ticket_secret", HexText(fresh));
            const pqxx::result kept = transaction.exec_prepared("ticket_secret");
            transaction.commit();
            std::optional<std::vector<uint8_t>> secret;
            if (!kept.empty()) secret = HexBytes(kept[0][0].as<std::string>());
            if (!secret)
                throw StoreError(Problem::Failed,
                                 "the database holds no ticket secret that can be read");
            return *secret;
        });
    }

    int schemaVersion() override {
        return run([](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return transaction.exec_prepared("schema_version")[0][0].as<int>();
        });
    }

    std::optional<TableEntry> entry(int64_t id) override {
        return run([&](pqxx::connection& connection) -> std::optional<TableEntry> {
            pqxx::nontransaction transaction(connection);
            const pqxx::result rows = transaction.exec_prepared("entry_by_id", id);
            if (rows.empty()) return std::nullopt;
            const pqxx::row row = rows[0];
            return TableEntry{row[0].as<int64_t>(), row[4].as<int64_t>(), row[1].as<std::string>(),
                              row[2].as<int32_t>(), row[3].as<int64_t>()};
        });
    }

    std::optional<std::vector<uint8_t>> sharePicture(int64_t id) override {
        return bytesOf("share_picture", id);
    }

    void keepSharePicture(int64_t id, const std::vector<uint8_t>& png) override {
        run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            transaction.exec_prepared("keep_share_picture", id,
                                      pqxx::binarystring(png.data(), png.size()));
            transaction.exec_prepared("drop_orphan_share_picture", id);
            transaction.commit();
            return 0;
        });
    }

    const char* kind() const override { return "postgresql"; }

  private:
    // The bytes the prepared statement `name` reads of the row of `id`, if there is one.
    std::optional<std::vector<uint8_t>> bytesOf(const char* name, int64_t id) {
        return run([&](pqxx::connection& connection) -> std::optional<std::vector<uint8_t>> {
            pqxx::nontransaction transaction(connection);
            const pqxx::result rows = transaction.exec_prepared(name, id);
            if (rows.empty()) return std::nullopt;
            const pqxx::binarystring bytes(rows[0][0]);
            return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
        });
    }

    // A connection borrowed for one call: an idle one, a new one while fewer than the most are
    // open, or the next one given back within kLeaseDeadline. One that broke is not given back.
    class Lease {
      public:
        explicit Lease(PostgresStore& store) : FStore(store) {
            std::unique_lock lock(store.FLock);
            const auto deadline = Clock::now() + kLeaseDeadline;
            for (;;) {
                if (store.FDown && Clock::now() < store.FNextAttempt)
                    throw StoreError(Problem::Unreachable, store.FDownReason);
                if (!store.FIdle.empty()) {
                    FConnection = std::move(store.FIdle.back());
                    store.FIdle.pop_back();
                    return;
                }
                if (store.FOpen < store.FMaxConnections) break;
                if (store.FFreed.wait_until(lock, deadline) == std::cv_status::timeout)
                    throw StoreError(Problem::Busy, "no database connection came free in time");
            }
            ++store.FOpen;
            // While the server is away, one call at a time tries it again.
            if (store.FDown) store.FNextAttempt = Clock::now() + kReconnectInterval;
            lock.unlock();
            try {
                FConnection = store.connect();
            } catch (const std::exception& failure) {
                discard();
                store.markDown(failure.what());
                throw StoreError(Problem::Unreachable, failure.what());
            }
        }
        ~Lease() {
            if (!FConnection) return;
            std::lock_guard lock(FStore.FLock);
            FStore.FIdle.push_back(std::move(FConnection));
            FStore.FFreed.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        void discard() {
            FConnection.reset();
            std::lock_guard lock(FStore.FLock);
            --FStore.FOpen;
            FStore.FFreed.notify_one();
        }
        pqxx::connection& operator*() { return *FConnection; }

      private:
        PostgresStore& FStore;
        std::unique_ptr<pqxx::connection> FConnection;
    };

    std::unique_ptr<pqxx::connection> connect() {
        auto connection = std::make_unique<pqxx::connection>(FConnectionString);
        // An acknowledged round must survive a crash of the server: commits wait for the disk,
        // whatever a server configured for speed says.
        pqxx::nontransaction(*connection)
            .exec("SELECT set_config('synchronous_commit', 'on', false)"
                  " WHERE current_setting('synchronous_commit') = 'off'");
        // The statements are prepared once, and PostgreSQL plans each as it chooses: a plan
        // made once for every limit takes a tenth of the table for it, and so reads a million
        // entries to sort them for a page of ten (200 ms, where the index gives it in 0.05 ms).
        for (const auto& [name, sql] : kStatements) connection->prepare(name, sql);
        for (const auto& statements : kTableStatements) {
            const TableQueries& queries = QueriesOf(statements.kind);
            connection->prepare(statements.page, queries.page);
            connection->prepare(statements.pageAfter, queries.pageAfter);
            if (statements.standing) connection->prepare(statements.standing, queries.standing);
            connection->prepare(statements.size, queries.size);
        }
        connection->prepare("entry_of_ticket_or_play", EntryOfTicketOrPlayQuery());
        connection->prepare("entry_by_id", EntryByIdQuery());
        return connection;
    }

    void markDown(const std::string& reason) {
        std::lock_guard lock(FLock);
        if (!FDown)
            std::fprintf(stderr, "zandrel-scores: the database does not answer: %s\n",
                         reason.c_str());
        FDown = true;
        FDownReason = reason;
        FNextAttempt = Clock::now() + kReconnectInterval;
        FOpen -= static_cast<int>(FIdle.size());
        FIdle.clear();
        FFreed.notify_all();
    }

    void markUp() {
        if (!FDown) return;
        std::lock_guard lock(FLock);
        if (FDown) std::fprintf(stderr, "zandrel-scores: the database answers again\n");
        FDown = false;
    }

    // Connections idle beside one that broke broke with it, most likely (a restart).
    void dropIdle() {
        std::lock_guard lock(FLock);
        FOpen -= static_cast<int>(FIdle.size());
        FIdle.clear();
    }

    template <typename Work> std::invoke_result_t<Work, pqxx::connection&> run(Work work) {
        for (int attempt = 1, deadlocks = 0;; ++attempt) {
            Lease connection(*this);
            try {
                auto result = work(*connection);
                markUp();
                return result;
            } catch (const std::exception& failure) {
                // A transaction the server broke off to end a deadlock changed nothing: it is
                // run again, as every statement here may be.
                const auto* sql = dynamic_cast<const pqxx::sql_error*>(&failure);
                if (sql && sql->sqlstate() == "40P01" && ++deadlocks < kDeadlockAttempts) {
                    --attempt;
                    continue;
                }
                if ((*connection).is_open()) throw Classified(failure);
                connection.discard();
                dropIdle();
                if (attempt == 2) {
                    markDown(failure.what());
                    throw StoreError(Problem::Unreachable, failure.what());
                }
            }
        }
    }

    void migrate(pqxx::connection& connection) {
        pqxx::work transaction(connection);
        transaction.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        transaction.exec(kCreateSchemaVersion);
        const int version = transaction.exec_prepared("schema_version")[0][0].as<int>();
        Migrate(version, true, [&transaction](const char* sql, int step) {
            transaction.exec(sql);
            transaction.exec_params(kRecordSchemaVersion, step);
        });
        transaction.commit();
    }

    std::string FConnectionString;
    int FMaxConnections;
    std::mutex FLock;
    std::condition_variable FFreed;
    std::vector<std::unique_ptr<pqxx::connection>> FIdle;
    int FOpen = 0;
    std::atomic<bool> FDown{false};
    std::string FDownReason;
    Clock::time_point FNextAttempt{};
};

// A value in a libpq key=value string: quoted, with quotes and backslashes escaped.
std::string Quoted(const std::string& value) {
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string PostgresConnectionString(const std::string& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (!options) {
        // libpq's reason may quote the string, password and all: it is not repeated.
        PQfreemem(error);
        throw StoreError(Problem::Failed, "the PostgreSQL connection string cannot be read");
    }
    std::map<std::string, std::string> given;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val) given[option->keyword] = option->val;
    PQconninfoFree(options);
    // An unreachable host is given up within seconds, and a host that drops off the network
    // (its answers stop, even its acknowledgements) is noticed within about ten.
    if (!std::getenv("PGCONNECT_TIMEOUT"))
        given.try_emplace("connect_timeout", std::to_string(kPostgresConnectSeconds));
    given.try_emplace("keepalives", "1");
    given.try_emplace("keepalives_idle", "30");
    given.try_emplace("keepalives_interval", "5");
    given.try_emplace("keepalives_count", "3");
    given.try_emplace("tcp_user_timeout", "10000");
    std::string connection;
    for (const auto& [keyword, value] : given)
        connection += (connection.empty() ? "" : " ") + keyword + "=" + Quoted(value);
    return connection;
}

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections) {
    try {
        return std::make_unique<PostgresStore>(url, connections);
    } catch (const std::exception& failure) {
        throw Classified(failure);
    }
}

} // namespace scores
