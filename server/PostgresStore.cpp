// The table in PostgreSQL, for several processes (or machines) sharing one table: the service
// keeps no state of its own. A small pool of connections, each with the statements prepared on
// it; a connection that broke is dropped and a new one made on the next call.
#include "server/Schema.h"
#include "server/ScoreStore.h"
#include "server/Sha256.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <type_traits>

namespace scores {
namespace {

// Any number, the same in every process: held while the schema is checked and migrated, so
// that processes starting together migrate it once.
constexpr int64_t kMigrationLock = 0x5A4E444C;

// Prepared on every connection under these names.
constexpr const char* kStatements[][2] = {
    {"insert_entry", kInsertEntry},
    {"entry_by_ticket", kEntryByTicket},
    {"table_page", kTablePage},
    {"day_table_page", kDayTablePage},
    {"keep_ticket_secret", kKeepTicketSecret},
    {"ticket_secret", kTicketSecret},
    {"recording", kRecordingOfEntry},
    {"remove", kRemoveEntry},
    {"ping", kPing},
    {"schema_version", kSchemaVersionQuery},
};

// The lines a page query read, ranked from `offset + 1` on.
std::vector<TableEntry> Lines(const pqxx::result& rows, int64_t offset) {
    std::vector<TableEntry> lines;
    for (const pqxx::row& row : rows)
        lines.push_back({row[0].as<int64_t>(), offset + static_cast<int64_t>(lines.size()) + 1,
                         row[1].as<std::string>(), row[2].as<int32_t>(), row[3].as<int64_t>()});
    return lines;
}

std::optional<TableEntry> EntryByTicket(pqxx::transaction_base& transaction,
                                        const std::string& ticket) {
    const pqxx::result rows = transaction.exec_prepared("entry_by_ticket", ticket);
    if (rows.empty()) return std::nullopt;
    const pqxx::row row = rows[0];
    return TableEntry{row[0].as<int64_t>(), row[4].as<int64_t>(), row[1].as<std::string>(),
                      row[2].as<int32_t>(), row[3].as<int64_t>()};
}

class PostgresStore final : public ScoreStore {
  public:
    PostgresStore(const std::string& url, int connections)
        : FUrl(url), FMaxConnections(connections < 1 ? 1 : connections) {
        Lease connection(*this);
        migrate(*connection);
    }

    StoredRound add(const NewEntry& entry) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            const pqxx::result inserted = transaction.exec_prepared(
                "insert_entry", entry.name, entry.score, entry.shots, entry.hits,
                int64_t{entry.frames}, entry.digest, entry.gameVersion, entry.submittedAt,
                entry.recordingHash,
                pqxx::binarystring(entry.recording.data(), entry.recording.size()), entry.ticket,
                entry.day);
            std::optional<TableEntry> stored = EntryByTicket(transaction, entry.ticket);
            transaction.commit();
            if (!stored) throw StoreError("the entry just stored cannot be read");
            return StoredRound{*stored, inserted.affected_rows() == 0};
        });
    }

    std::optional<TableEntry> findByTicket(const std::string& ticket) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return EntryByTicket(transaction, ticket);
        });
    }

    std::vector<TableEntry> table(int limit, int64_t offset) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return Lines(transaction.exec_prepared("table_page", limit, offset), offset);
        });
    }

    std::vector<TableEntry> dayTable(const std::string& day, int limit, int64_t offset) override {
        return run([&](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return Lines(transaction.exec_prepared("day_table_page", day, limit, offset), offset);
        });
    }

    std::optional<std::vector<uint8_t>> recording(int64_t id) override {
        return run([&](pqxx::connection& connection) -> std::optional<std::vector<uint8_t>> {
            pqxx::nontransaction transaction(connection);
            const pqxx::result rows = transaction.exec_prepared("recording", id);
            if (rows.empty()) return std::nullopt;
            const pqxx::binarystring bytes(rows[0][0]);
            return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
        });
    }

    bool remove(int64_t id) override {
        return run([&](pqxx::connection& connection) {
            pqxx::work transaction(connection);
            const pqxx::result removed = transaction.exec_prepared("remove", id);
            transaction.commit();
            return removed.affected_rows() > 0;
        });
    }

    void ping() override {
        run([](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            transaction.exec_prepared("ping");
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
            if (!secret) throw StoreError("the database holds no ticket secret that can be read");
            return *secret;
        });
    }

    int schemaVersion() override {
        return run([](pqxx::connection& connection) {
            pqxx::nontransaction transaction(connection);
            return transaction.exec_prepared("schema_version")[0][0].as<int>();
        });
    }

    const char* kind() const override { return "postgresql"; }

  private:
    // A connection borrowed for one call: an idle one, a new one while fewer than the most
    // are open, or the next one given back. One that failed is not given back.
    class Lease {
      public:
        explicit Lease(PostgresStore& store) : FStore(store) {
            std::unique_lock lock(store.FLock);
            store.FFreed.wait(
                lock, [&] { return !store.FIdle.empty() || store.FOpen < store.FMaxConnections; });
            if (!store.FIdle.empty()) {
                FConnection = std::move(store.FIdle.back());
                store.FIdle.pop_back();
                return;
            }
            ++store.FOpen;
            lock.unlock();
            try {
                FConnection = std::make_unique<pqxx::connection>(store.FUrl);
                for (const auto& [name, sql] : kStatements) FConnection->prepare(name, sql);
            } catch (...) {
                discard();
                throw;
            }
        }
        ~Lease() {
            if (!FConnection) return;
            std::lock_guard lock(FStore.FLock);
            FStore.FIdle.push_back(std::move(FConnection));
            FStore.FFreed.notify_one();
        }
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

    template <typename Work> std::invoke_result_t<Work, pqxx::connection&> run(Work work) {
        try {
            Lease connection(*this);
            try {
                return work(*connection);
            } catch (const pqxx::broken_connection&) {
                connection.discard();
                throw;
            }
        } catch (const StoreError&) {
            throw;
        } catch (const std::exception& error) {
            throw StoreError(error.what());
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

    std::string FUrl;
    int FMaxConnections;
    std::mutex FLock;
    std::condition_variable FFreed;
    std::vector<std::unique_ptr<pqxx::connection>> FIdle;
    int FOpen = 0;
};

} // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections) {
    try {
        return std::make_unique<PostgresStore>(url, connections);
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& error) {
        throw StoreError(error.what());
    }
}

} // namespace scores
