// The table in an SQLite file. WAL mode: readers never wait for the writer, and a commit is
// one append to the log, synced before add() returns (synchronous=FULL), so an acknowledged
// round survives a crash of the process or the machine. One connection writes, under a lock;
// readers borrow connections of their own, each keeping its prepared statements.
#include "server/CountedTables.h"
#include "server/Schema.h"
#include "server/ScoreStore.h"
#include "server/Sha256.h"
#include "server/TableQueries.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <type_traits>

namespace scores {
namespace {

// Below this much free space on its disk the table takes no more rounds safely: SQLite needs
// room for the log and for the pages a commit copies into the file.
constexpr uint64_t kLeastFreeBytes = 1 << 20;

// The low byte of an extended code is its primary code: SQLITE_IOERR_FSYNC, 1034, is 4 * 256 + 10,
// and 10 is SQLITE_IOERR. Without the mask such codes would all fall to the default.
StoreError::Problem ProblemOf(int code) {
    switch (code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR: return StoreError::Problem::CannotWrite;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreError::Problem::Busy;
    case SQLITE_CANTOPEN: return StoreError::Problem::Unreachable;
    default: return StoreError::Problem::Failed;
    }
}

// One SQLite handle and the statements prepared on it. It is opened without SQLite's own mutex, so
// one thread at a time may use it: the store sees to that with the writer's lock and with leases
// for readers.
class Connection {
  public:
    explicit Connection(const std::string& path) {
        const int opened = sqlite3_open_v2(
            path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (opened != SQLITE_OK) {
            // SQLite hands out a handle even for most failed opens, and it holds the message: the
            // text is copied before the close. The destructor does not run for a constructor that
            // throws, so the close has to be here.
            const std::string why = FDb ? sqlite3_errmsg(FDb) : "out of memory";
            sqlite3_close(FDb);
            throw StoreError(ProblemOf(opened), path + ": " + why);
        }
        // Another connection holding the write lock makes this one wait, not fail.
        sqlite3_busy_timeout(FDb, 10000);
        execute("PRAGMA journal_mode=WAL");
        // WAL mode stays with the file, but this setting belongs to the connection and has to be
        // made on each one.
        execute("PRAGMA synchronous=FULL");
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses a handle that still has some.
        for (auto& [sql, statement] : FStatements) sqlite3_finalize(statement);
        sqlite3_close(FDb);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs fixed SQL of this file (never built from input).
    void execute(const char* sql) {
        char* message = nullptr;
        // sqlite3_exec runs every statement in the text, which schema steps of several statements
        // need; prepared() would take just the first. The message is SQLite's memory, copied and
        // then freed before the throw.
        if (const int result = sqlite3_exec(FDb, sql, nullptr, nullptr, &message);
            result != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(FDb);
            sqlite3_free(message);
            throw StoreError(ProblemOf(result), why);
        }
    }

    // The statement prepared once for this connection, reset and unbound.
    sqlite3_stmt* prepared(const char* sql) {
        // The map's key is the pointer, not the text, so `sql` must be a constant that stays at
        // its address; a reused buffer would fetch another text's statement. Two live queries with
        // the same `sql` on one connection would share one statement, and the second would reset
        // the first. A failed prepare leaves null here, so the next call tries again.
        sqlite3_stmt*& statement = FStatements[sql];
        if (!statement && sqlite3_prepare_v3(FDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                             nullptr) != SQLITE_OK)
            fail();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return statement;
    }

    // Reads the error the connection holds, so it must come before any other SQLite call on that
    // connection.
    [[noreturn]] void fail() {
        throw StoreError(ProblemOf(sqlite3_extended_errcode(FDb)), sqlite3_errmsg(FDb));
    }
    sqlite3* handle() const { return FDb; }

  private:
    sqlite3* FDb = nullptr;
    std::map<const char*, sqlite3_stmt*> FStatements;
};

// One run of a prepared statement: parameters bound in turn to $1, $2, ..., rows stepped.
class Query {
  public:
    Query(Connection& connection, const char* sql)
        : FConnection(connection), FStatement(connection.prepared(sql)) {}
    // A read left unfinished would hold its snapshot open. On a reader back in the pool that would
    // keep the log from being reset.
    ~Query() { sqlite3_reset(FStatement); }

    Query& bind(int64_t value) {
        check(sqlite3_bind_int64(FStatement, next(), value));
        return *this;
    }
    // SQLITE_STATIC: SQLite keeps the pointer, not a copy. The text must live, unchanged, until
    // the last step(); the same holds for the bytes below.
    Query& bind(const std::string& text) {
        check(sqlite3_bind_text(FStatement, next(), text.data(), static_cast<int>(text.size()),
                                SQLITE_STATIC));
        return *this;
    }
    Query& bind(const std::vector<uint8_t>& bytes) {
        check(sqlite3_bind_blob(FStatement, next(), bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_STATIC));
        return *this;
    }
    // True with a row to read, false when done.
    bool step() {
        // A statement that returns no rows has done its work when this first gives false. Callers
        // that write may ignore the result, since a failure throws.
        const int stepped = sqlite3_step(FStatement);
        if (stepped == SQLITE_ROW) return true;
        if (stepped == SQLITE_DONE) return false;
        FConnection.fail();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(FStatement, column); }
    std::string text(int column) const {
        // The text is asked for before its length, because this call may convert the value and
        // change the length. NULL reads as an empty string.
        const auto* text = sqlite3_column_text(FStatement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(FStatement, column)))
                    : std::string();
    }
    std::vector<uint8_t> blob(int column) const {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(FStatement, column));
        // Copied, as SQLite's pointer holds only until the next step or reset. NULL and an empty
        // blob both give an empty vector.
        return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(FStatement, column));
    }
    bool isNull(int column) const { return sqlite3_column_type(FStatement, column) == SQLITE_NULL; }
    // Whether the statement just run changed a row.
    bool changed() const { return sqlite3_changes(sqlite3_db_handle(FStatement)) > 0; }

  private:
    // SQLite numbers $N by where it first appears: bound by its name, a parameter is where the
    // SQL says.
    int next() {
        // In SQL that mentions $2 before $1, index 1 would be $2; looked up by name, the first
        // bind() still reaches $1. A name the SQL lacks gives index 0, which SQLite refuses, so
        // one bind too many throws.
        const std::string name = "$" + std::to_string(++FBound);
        return sqlite3_bind_parameter_index(FStatement, name.c_str());
    }
    void check(int result) {
        if (result != SQLITE_OK) FConnection.fail();
    }
    Connection& FConnection;
    sqlite3_stmt* FStatement;
    int FBound = 0;
};

// The lines a page query of TableQueries.h reads, ranked after the `before` lines ahead of
// the page (its offset; -1 for a page after a line, whose query says), and the table's size.
TableLines Lines(Query& query, int64_t before) {
    const bool afterLine = before < 0;
    // A page after a line has one more column, 5, for the lines ahead of it, which moves `watched`
    // to 6.
    const int watched = afterLine ? 6 : 5;
    TableLines lines;
    while (query.step()) {
        lines.size = query.integer(4);
        // Taken from the first row alone; later rows count on from it. With 20 lines ahead the
        // first gets rank 21 (20 + 0 + 1) and the next 22. The size comes with each row, so an
        // empty page leaves it for page() to fill in.
        if (lines.entries.empty() && afterLine) before = query.integer(5);
        lines.entries.push_back({.id = query.integer(0),
                                 .rank = before + static_cast<int64_t>(lines.entries.size()) + 1,
                                 .name = query.text(1),
                                 .score = static_cast<int32_t>(query.integer(2)),
                                 .submittedAt = query.integer(3),
                                 .watched = query.integer(watched)});
    }
    return lines;
}

// With both a day and a week set the day wins; with neither it is the whole table.
TableKind KindOf(const TablePage& page) {
    return !page.day.empty()    ? TableKind::Day
           : !page.week.empty() ? TableKind::Week
                                : TableKind::Whole;
}

// Takes the connection so that add() can ask on the writer, inside its transaction, and
// wasRemoved() on a reader.
bool WasRemoved(Connection& connection, const std::string& hash, const std::string& digest,
                const std::string& ticket, const std::string& playKey) {
    Query query(connection, kRemovedRound);
    query.bind(hash).bind(digest).bind(ticket).bind(playKey);
    return query.step();
}

std::optional<TableEntry> EntryOfTicketOrPlay(Connection& connection, const std::string& ticket,
                                              const std::string& playKey) {
    Query query(connection, EntryOfTicketOrPlayQuery());
    query.bind(ticket).bind(playKey);
    if (!query.step()) return std::nullopt;
    // Columns are read by position, so the query and this list must change together: the rank is
    // column 4, after the time in 3.
    return TableEntry{.id = query.integer(0),
                      .rank = query.integer(4),
                      .name = query.text(1),
                      .score = static_cast<int32_t>(query.integer(2)),
                      .submittedAt = query.integer(3),
                      .playKey = query.text(5),
                      .tableSize = query.integer(6)};
}

// The statements of CountedTables.h on the writer, in its transaction.
class Writer final : public TableWriter {
  public:
    explicit Writer(Connection& connection) : FConnection(connection) {}

    bool keep(const char* sql, const std::string& board, const NewEntry& entry,
              int64_t id) override {
        Query keep(FConnection, sql);
        keep.bind(board).bind(entry.name).bind(id).bind(entry.score).bind(entry.submittedAt);
        keep.step();
        // Asked straight after the step: SQLite keeps just the count of the connection's latest
        // write.
        return keep.changed();
    }
    std::optional<CountedLine> weeklyBest(const std::string& week,
                                          const std::string& name) override {
        Query best(FConnection, kWeeklyBestOfName);
        best.bind(week).bind(name);
        if (!best.step()) return std::nullopt;
        return CountedLine{week, static_cast<int32_t>(best.integer(1)), best.integer(2)};
    }
    void count(const std::string& board, int32_t score, int delta) override {
        Query count(FConnection, kCountOnTable);
        // The last value is 1 for a line that arrives and 0 for one that leaves, beside the signed
        // delta: 1 binds 1 and 1, -1 binds -1 and 0.
        count.bind(board).bind(score).bind(BandOf(score)).bind(delta).bind(delta > 0 ? 1 : 0);
        count.step();
    }
    void keepDeparture(const CountedLine& line) override {
        Query keep(FConnection, kKeepDeparture);
        keep.bind(line.board).bind(line.score).bind(line.arrival);
        keep.step();
    }

  private:
    Connection& FConnection;
};

// Deletes the rows `sql` (kRemove...) names and says what left which table.
void Removed(Connection& connection, const char* sql, int64_t id, std::vector<CountedLine>& left) {
    // Each row stepped is one line taken off a table: its board, score and arrival. They are
    // appended, so that remove() can gather several deletes in one list.
    Query remove(connection, sql);
    remove.bind(id);
    while (remove.step())
        left.push_back(
            {remove.text(0), static_cast<int32_t>(remove.integer(1)), remove.integer(2)});
}

// The ticket a row of kUnusedTicketsOfClient or kLatestTicketOfClient names.
KeptTicket TicketOfRow(const Query& row) {
    // Filled in the order KeptTicket declares its fields, with the fourth fixed at false instead
    // of read from the row.
    return {row.text(0),   row.text(1),    static_cast<uint32_t>(row.integer(2)),
            false,         row.integer(3), row.integer(4),
            row.integer(5)};
}

ClientTickets TicketsOfClient(Connection& connection, const std::string& client, int64_t now) {
    ClientTickets tickets;
    Query unused(connection, kUnusedTicketsOfClient);
    unused.bind(client).bind(now);
    while (unused.step()) tickets.unused.push_back(TicketOfRow(unused));
    Query latest(connection, kLatestTicketOfClient);
    latest.bind(client);
    if (latest.step()) tickets.latest = TicketOfRow(latest);
    return tickets;
}

void Count(Connection& connection, const char* sql, int64_t secondsSince1970) {
    Query count(connection, sql);
    // Whole UTC days since 1970: 172799 is still day 1, 172800 is day 2. attempts() binds its day
    // as it is, so it wants this same number.
    count.bind(secondsSince1970 / 86400);
    count.step();
}

class SqliteStore final : public ScoreStore {
  public:
    // The schema is brought up to date before the constructor returns; a failure throws, and no
    // store comes to be.
    explicit SqliteStore(const std::string& path) : FPath(path), FWriter(path) { migrate(); }

    StoredRound add(const NewEntry& entry) override {
        return writing([&] {
            // Asked in the transaction that inserts, so a removal cannot slip in between the two.
            if (WasRemoved(FWriter, entry.recordingHash, entry.digest, entry.ticket, entry.playKey))
                return StoredRound{{}, false, true};
            Query insert(FWriter, kInsertEntry);
            insert.bind(entry.name).bind(entry.score).bind(entry.shots).bind(entry.hits);
            insert.bind(int64_t{entry.frames}).bind(entry.digest).bind(entry.gameVersion);
            insert.bind(entry.submittedAt).bind(entry.recordingHash).bind(entry.recording);
            insert.bind(entry.ticket).bind(entry.day).bind(entry.playKey);
            const bool inserted = insert.step();
            if (inserted) {
                const int64_t id = insert.integer(0);
                // The id is read first, because stepping on gives up the row; this step then lets
                // the insert run to its end before the statements that follow.
                insert.step();
                // Skipped for a round already stored, so one sent again marks no ticket, enters no
                // table and raises no count. It is answered with the entry found below, as a
                // repeat.
                Query used(FWriter, kMarkTicketUsed);
                used.bind(entry.submittedAt).bind(entry.ticket);
                used.step();
                Writer writer(FWriter);
                PutOnTables(writer, entry, id);
                Count(FWriter, kCountRound, entry.submittedAt);
            }
            // Read on the writer, in the same transaction: a reader would not see the insert
            // before the commit. If nothing is found, the throw undoes the insert as well.
            std::optional<TableEntry> stored =
                EntryOfTicketOrPlay(FWriter, entry.ticket, entry.playKey);
            if (!stored)
                throw StoreError(StoreError::Problem::Failed,
                                 "the entry just stored cannot be read");
            return StoredRound{*stored, !inserted, false};
        });
    }

    std::optional<TableEntry> findRound(const std::string& ticket,
                                        const std::string& playKey) override {
        Lease reader(*this);
        return EntryOfTicketOrPlay(*reader, ticket, playKey);
    }

    bool wasRemoved(const std::string& ticket, const std::string& playKey) override {
        Lease reader(*this);
        return WasRemoved(*reader, "", "", ticket, playKey);
    }

    TableLines page(const TablePage& page) override {
        Lease reader(*this);
        const TableQueries& queries = QueriesOf(KindOf(page));
        TableLines lines;
        // Two ways to say where a page starts: after a known line, given by its score and id, or
        // at an offset. Lines() gets -1 for the first, since there the query itself says how many
        // lines come before.
        if (page.after) {
            Query query(*reader, queries.pageAfter);
            query.bind(BoardOf(page)).bind(page.after->score).bind(page.after->id);
            query.bind(BandOf(page.after->score)).bind(int64_t{page.limit});
            lines = Lines(query, -1);
        } else {
            Query query(*reader, queries.page);
            query.bind(BoardOf(page)).bind(int64_t{page.limit}).bind(page.offset);
            lines = Lines(query, page.offset);
        }
        if (lines.entries.empty()) {
            // No row means that none carried the size: the table is empty, or the page lies past
            // its end.
            Query size(*reader, queries.size);
            size.bind(BoardOf(page));
            size.step();
            lines.size = size.integer(0);
        }
        return lines;
    }

    std::optional<DayStanding> dayStanding(const std::string& day,
                                           const std::string& name) override {
        Lease reader(*this);
        Query query(*reader, QueriesOf(TableKind::Day).standing);
        query.bind(day).bind(name);
        if (!query.step()) return std::nullopt;
        return DayStanding{query.integer(0), static_cast<int32_t>(query.integer(1)),
                           query.integer(2), query.integer(3)};
    }

    std::optional<std::vector<uint8_t>> recording(int64_t id) override {
        return bytesOf(kRecordingOfEntry, id);
    }

    bool entryWasRemoved(int64_t id) override {
        Lease reader(*this);
        Query query(*reader, kRemovedEntry);
        query.bind(id);
        return query.step();
    }

    KeptTicket deal(const std::string& client, bool daily, int64_t now,
                    const std::function<KeptTicket(const ClientTickets&)>& choose) override {
        // The one writer takes every deal in turn: no two of a client's run side by side.
        return writing([&] {
            // Old tickets are dropped on each deal, with a limit of one day (86400 s) before
            // `now`, so no separate task has to clear them.
            Query forget(FWriter, kForgetOldTickets);
            forget.bind(now - 86400);
            forget.step();
            // For a daily deal `choose` sees no earlier tickets, so the early return below cannot
            // happen and its ticket is kept and counted.
            const ClientTickets before =
                daily ? ClientTickets{} : TicketsOfClient(FWriter, client, now);
            // Runs inside the open transaction with the writer's lock held. `choose` must not call
            // a method of this store that writes: the lock is not recursive, and the thread would
            // wait for itself.
            KeptTicket ticket = choose(before);
            // A ticket the client already holds unused is not stored again, nor counted as another
            // attempt.
            for (const KeptTicket& unused : before.unused)
                if (unused.id == ticket.id) return ticket; // handed back as it is
            Query keep(FWriter, kKeepTicket);
            keep.bind(ticket.id).bind(client).bind(ticket.text).bind(int64_t{ticket.seed});
            keep.bind(int64_t{ticket.daily}).bind(ticket.issuedAt).bind(ticket.seedSince);
            keep.bind(ticket.expiresAt);
            keep.step();
            Count(FWriter, kCountAttempt, now);
            return ticket;
        });
    }

    AttemptCounts attempts(int64_t day) override {
        Lease reader(*this);
        Query query(*reader, kAttemptCounts);
        query.bind(day);
        query.step();
        return {query.integer(0), query.integer(1), query.integer(2), query.integer(3)};
    }

    void countWatch(int64_t id) override {
        writing([&] {
            Query count(FWriter, kCountWatch);
            count.bind(id);
            count.step();
            return 0;
        });
    }

    bool remove(int64_t id, int64_t removedAt) override {
        return writing([&] {
            // Marked before the deletes, while the entry's row is still there.
            Query mark(FWriter, kMarkRemoved);
            mark.bind(removedAt).bind(id);
            mark.step();
            std::vector<CountedLine> left;
            // Each delete adds what it took off to `left`, from which TakeOffTables then puts the
            // counts right. An id that is in none of the three leaves the list empty, and the
            // result is false. The trigger on entries drops the share picture within the same
            // transaction.
            for (const char* sql : {kRemoveEntry, kRemoveDailyFirst, kRemoveWeeklyBest})
                Removed(FWriter, sql, id, left);
            Writer writer(FWriter);
            TakeOffTables(writer, left);
            return !left.empty();
        });
    }

    void checkHealth() override {
        // A write into a nearly full disk may still fit into the log's space: the free space
        // says more.
        struct statvfs disk {};
        // Made absolute first: a bare file name has an empty parent, which statvfs could not look
        // up.
        const std::filesystem::path folder = std::filesystem::absolute(FPath).parent_path();
        // With blocks of 4096 bytes, 255 free ones (1044480 bytes) are too few and 256 are enough.
        // If statvfs itself fails, the write below is left to decide.
        if (statvfs(folder.c_str(), &disk) == 0 &&
            uint64_t{disk.f_bavail} * disk.f_frsize < kLeastFreeBytes)
            throw StoreError(StoreError::Problem::CannotWrite,
                             folder.string() + ": less than 1 MiB free");
        // A real commit, which shows what free space cannot: a file that is read-only, or locked
        // by another process for longer than the busy timeout.
        writing([&] {
            Query write(FWriter, kWriteHealthCheck);
            write.bind(int64_t{std::time(nullptr)});
            write.step();
            return 0;
        });
    }

    std::vector<uint8_t> ticketSecret(const std::vector<uint8_t>& fresh) override {
        const std::string freshText = HexText(fresh); // bound, not copied, until the step
        // `fresh` is offered, and what the database then holds is read back in the same
        // transaction and returned, so the result may differ from `fresh`. Processes that start
        // together on one file thus end up with the same secret.
        const std::optional<std::vector<uint8_t>> secret = writing([&] {
            Query keep(FWriter, kKeepTicketSecret);
            keep.bind(freshText);
            keep.step();
            Query kept(FWriter, kTicketSecret);
            // A missing row and text that is not lower-case hex both give nothing, and end in the
            // throw below, by which time the transaction has been committed.
            return kept.step() ? HexBytes(kept.text(0)) : std::nullopt;
        });
        if (!secret)
            throw StoreError(StoreError::Problem::Failed,
                             "the database holds no ticket secret that can be read");
        return *secret;
    }

    int schemaVersion() override {
        Lease reader(*this);
        Query query(*reader, kSchemaVersionQuery);
        return query.step() ? static_cast<int>(query.integer(0)) : 0;
    }

    std::optional<TableEntry> entry(int64_t id) override {
        Lease reader(*this);
        Query query(*reader, EntryByIdQuery());
        query.bind(id);
        if (!query.step()) return std::nullopt;
        // Position again: the rank is column 4 of the query but the second field here. The play
        // key and the table's size are not filled in.
        return TableEntry{query.integer(0), query.integer(4), query.text(1),
                          static_cast<int32_t>(query.integer(2)), query.integer(3)};
    }

    std::optional<std::vector<uint8_t>> sharePicture(int64_t id) override {
        return bytesOf(kSharePicture, id);
    }

    void keepSharePicture(int64_t id, const std::vector<uint8_t>& png) override {
        // The picture was drawn with no lock held. Storing it and checking its entry happen in one
        // transaction, so no reader sees a picture whose entry has gone.
        writing([&] {
            Query keep(FWriter, kKeepSharePicture);
            keep.bind(id).bind(png);
            keep.step();
            Query orphan(FWriter, kDropOrphanSharePicture);
            orphan.bind(id);
            orphan.step();
            return 0;
        });
    }

    const char* kind() const override { return "sqlite"; }

  private:
    // The bytes `sql` reads of the row of `id`, if there is one.
    std::optional<std::vector<uint8_t>> bytesOf(const char* sql, int64_t id) {
        // Declared before the query so that it is destroyed after it: the statement is reset
        // before another thread can borrow the connection. Other readers here keep the same order.
        Lease reader(*this);
        Query query(*reader, sql);
        query.bind(id);
        if (!query.step()) return std::nullopt;
        return query.blob(0);
    }

    // Runs `work` in a write transaction, committed when it returns, rolled back when it throws.
    template <typename Work> std::invoke_result_t<Work> writing(Work work) {
        std::lock_guard lock(FWriterLock);
        // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout. A plain
        // BEGIN would take it at the first write, and could then fail at once if another process
        // had written since the first read. It stands outside the try, as a BEGIN that fails
        // leaves nothing to roll back.
        FWriter.execute("BEGIN IMMEDIATE");
        try {
            // The queries made in `work` are gone when it returns, so their statements are reset
            // before the COMMIT. The result is held in a variable, so `work` cannot return void;
            // those with nothing to tell return 0.
            auto result = work();
            FWriter.execute("COMMIT");
            return result;
        } catch (...) {
            // Not through execute(), which could throw and replace the error being passed on.
            // SQLite may have rolled back by itself already, and the complaint this then gets is
            // ignored.
            sqlite3_exec(FWriter.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A reader connection borrowed for one call, made when none is free.
    class Lease {
      public:
        explicit Lease(SqliteStore& store) : FStore(store) {
            {
                std::lock_guard lock(store.FReadersLock);
                if (!store.FIdleReaders.empty()) {
                    FConnection = std::move(store.FIdleReaders.back());
                    store.FIdleReaders.pop_back();
                }
            }
            // Opened after the lock is released, so that a slow open holds up no other reader.
            if (!FConnection) FConnection = std::make_unique<Connection>(store.FPath);
        }
        ~Lease() {
            std::lock_guard lock(FStore.FReadersLock);
            // Also runs when the call throws, so the connection is not lost. None is closed before
            // the store goes: the pool grows to the most readers there were at one time.
            FStore.FIdleReaders.push_back(std::move(FConnection));
        }
        Connection& operator*() { return *FConnection; }

      private:
        SqliteStore& FStore;
        std::unique_ptr<Connection> FConnection;
    };

    void migrate() {
        // Comes before the version is read, as the query needs the table to exist.
        FWriter.execute(kCreateSchemaVersion);
        // The version is read under the write lock. Of two processes starting on one file, the
        // second waits and then finds the steps of the first recorded, instead of running them
        // again.
        FWriter.execute("BEGIN IMMEDIATE");
        try {
            int64_t version = 0;
            {
                // The block ends the query, and so resets its statement, before the steps change
                // the schema; an open read could stop them.
                Query query(FWriter, kSchemaVersionQuery);
                if (query.step()) version = query.integer(0);
            }
            Migrate(static_cast<int>(version), false, [this](const char* sql, int step) {
                // A step and the record of it share the one transaction, so a failure at any step
                // leaves the schema and its version as they were.
                FWriter.execute(sql);
                Query record(FWriter, kRecordSchemaVersion);
                record.bind(int64_t{step});
                record.step();
            });
            FWriter.execute("COMMIT");
        } catch (...) {
            sqlite3_exec(FWriter.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::string FPath;
    // Guards FWriter. migrate() works without it, because it runs in the constructor, before
    // another thread can have the store.
    std::mutex FWriterLock;
    Connection FWriter;
    // Guards FIdleReaders alone and is held just to take or return a connection, so reads run side
    // by side and do not wait for FWriterLock.
    std::mutex FReadersLock;
    std::vector<std::unique_ptr<Connection>> FIdleReaders;
};

} // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

} // namespace scores
