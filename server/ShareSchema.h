#pragma once
// The schema's step for the entries' share pages (server/SharePages.h), in the dialect of each
// database, and the statements both stores run for them. Version 6: the picture made once for
// an entry's page, kept beside it, and a trigger on every removal of an entry, so that its
// picture goes with it, whoever removes it. (The ids of the entries taken off the table, whose
// pages then say so, are kept with the removed rounds: ScoreStore::entryWasRemoved.)
namespace scores {

inline constexpr char kSharePagesSchemaSqlite[] =
    "CREATE TABLE share_pictures (entry_id INTEGER PRIMARY KEY, png BLOB NOT NULL);"
    "CREATE TRIGGER entry_removed AFTER DELETE ON entries BEGIN"
    " DELETE FROM share_pictures WHERE entry_id = OLD.id;"
    " END;";
inline constexpr char kSharePagesSchemaPostgres[] =
    "CREATE TABLE share_pictures (entry_id BIGINT PRIMARY KEY, png BYTEA NOT NULL);"
    "CREATE OR REPLACE FUNCTION entry_removed() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
    " DELETE FROM share_pictures WHERE entry_id = OLD.id;"
    " RETURN OLD; END $$;"
    "CREATE TRIGGER entry_removed AFTER DELETE ON entries"
    " FOR EACH ROW EXECUTE FUNCTION entry_removed();";

inline constexpr char kSharePicture[] = "SELECT png FROM share_pictures WHERE entry_id = $1";
// Keeping a picture, in one transaction: it is stored, then dropped again unless its entry is
// still on the table (it may have been removed while the picture was made).
inline constexpr char kKeepSharePicture[] =
    "INSERT INTO share_pictures (entry_id, png) VALUES ($1, $2) ON CONFLICT DO NOTHING";
inline constexpr char kDropOrphanSharePicture[] =
    "DELETE FROM share_pictures WHERE entry_id = $1"
    " AND NOT EXISTS (SELECT 1 FROM entries WHERE id = $1)";

} // namespace scores
