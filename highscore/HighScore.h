#pragma once
// A fixed-length table of (name, score) entries, best first, kept in a small binary file:
//   "QHS", one padding byte, Count (int32), then Count records of 36 bytes each:
//   name length (0 ... 30), 30 name bytes (Windows-1252), one padding byte, score (int32).
// All integers little-endian; with five entries the file is 188 bytes.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kHighScoreFileName[] = "Highscore.dat";

struct THighScoreEntry {
    std::string Name; // at most 30 single-byte characters
    int32_t Score = 0;
    bool operator==(const THighScoreEntry&) const = default;
};

class THighScore {
  public:
    static constexpr size_t kMaxNameLength = 30;
    static constexpr size_t kHeaderBytes = 8;
    static constexpr size_t kEntryBytes = 36;

    // A table of ACount entries with the defaults of this class. A subclass's own defaults
    // are not reached from here (its part does not exist yet): its constructor sets them.
    explicit THighScore(int32_t ACount);
    virtual ~THighScore() = default;

    int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
    // A fresh array of N entries (none when N < 1), filled with SetDefaults.
    void SetCount(int32_t N);
    // Every entry an empty name with score 0.
    virtual void SetDefaults();

    // Entries are numbered 1 ... Count; every operation ignores an index outside that range.
    void GetEntry(int32_t i, THighScoreEntry& Entry) const;
    void SetEntry(int32_t i, const THighScoreEntry& Entry);
    // The score of entry i; 0 outside the range.
    int32_t GetScore(int32_t i) const;
    // Entries i ... Count - 1 move one place down (the last falls out), Entry goes to i.
    void InsertAt(int32_t i, const THighScoreEntry& Entry);
    // Places a new entry before the first strictly lower score (after equal ones); a score
    // equal to the last entry's takes the last place. Returns the place, or -1 when the
    // score does not qualify (the table is then unchanged). The name is cut to 30 characters.
    int32_t Insert(const std::string& Name, int32_t Score);

    // Reads the table. A missing or unopenable file, or one without the magic, gives the
    // defaults. A file cut short raises EInOutError and leaves the table as it was.
    void Load(const std::string& FileName);
    // Writes the table. The old file is replaced only once the new one is complete; a failed
    // write raises EInOutError and leaves the old file as it was.
    void Save(const std::string& FileName) const;

  private:
    std::vector<THighScoreEntry> FEntries;
};

// True when the file exists and can be opened for reading and writing; never raises.
bool CanOpenFile(const std::string& FileName);
