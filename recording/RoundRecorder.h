#pragma once
// Keeps every round that reaches its end (the clock, or F12) as a recording in the "recordings"
// folder beside the game's other files. The folder keeps the recordings of the rounds on the
// high score table and those of the last rounds; older ones are deleted. A round abandoned
// with Escape is not kept; a recording that cannot be written is reported on standard error,
// and the game goes on.
#include "highscore/HighScore.h"
#include "recording/RecordingBackend.h"
#include "recording/RecordingFile.h"
#include "recording/RoundTally.h"
#include "shell/MainUnit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace recording {

inline constexpr char kRecordingsFolderName[] = "recordings";
inline constexpr size_t kKeptLastRounds = 20;

class RoundRecorder {
  public:
    // Hooks itself into the form's rounds; `recorder` must be the backend the form runs on.
    RoundRecorder(TAAForm& form, RecordingBackend& recorder);
    RoundRecorder(const RoundRecorder&) = delete;
    RoundRecorder& operator=(const RoundRecorder&) = delete;

    std::string folder() const;
    // The path of the last recording written, empty before the first.
    const std::string& lastWritten() const { return FLastWritten; }
    // The recording of the round that ended last, from its end until the next round opens;
    // empty when it could not be written, or no round has ended.
    const std::string& lastRoundKept() const { return FLastRoundKept; }
    // Told the path of every recording written, with the round it holds.
    std::function<void(const std::string& path, const Recording& round)> onKept;

  private:
    void roundOpening(uint32_t randomState);
    void roundOver();
    void write(const Recording& recording);

    TAAForm& FForm;
    RecordingBackend& FRecorder;
    Recording FRound;
    RoundTally FTally;
    std::string FLastWritten;
    std::string FLastRoundKept;
};

// The recordings to delete from a folder holding `names` (file names, oldest first by name),
// given each one's player name and score: all but the newest `keepLast` and, for every entry of
// the high score table, the newest recording of that name and score.
struct RecordingListing {
    std::string fileName;
    std::string playerName;
    int32_t score = 0;
};
std::vector<std::string> RecordingsToDelete(std::vector<RecordingListing> recordings,
                                            const std::vector<THighScoreEntry>& table,
                                            size_t keepLast);

// The recordings in a folder (ending in a path delimiter), each by its file's name, player and
// score; a file that is no recording lists with neither.
std::vector<RecordingListing> ListRecordings(const std::string& folder);

// The kept recording of the best score in the folder that replays as a round (of equal scores
// the newest), looking at the best few; nothing when none does.
std::optional<std::vector<uint8_t>> BestKeptRecording(const std::string& folder);

} // namespace recording
