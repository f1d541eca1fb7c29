#include "recording/RoundRecorder.h"

#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "engine/FilePath.h"
#include "highscore/HighScore.h"
#include "recording/RecordingRules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace recording {

namespace {

// "2026-12-15_19-30-05": the round's end in UTC, so that names sort as the rounds were played.
std::string TimeStamp(int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &time);
#else
    gmtime_r(&time, &parts);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &parts);
    return text;
}

std::string Utf8Name(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

} // namespace

RoundRecorder::RoundRecorder(TAAForm& form, RecordingBackend& recorder)
    : FForm(form), FRecorder(recorder) {
    FForm.OnRoundOpening = [this](uint32_t randomState) { roundOpening(randomState); };
    FForm.OnRoundOver = [this] { roundOver(); };
    FRecorder.onFrame = [this] { FTally.frame(FForm); };
}

std::string RoundRecorder::folder() const {
    return FForm.FFilesDir + kRecordingsFolderName + engine::kPathDelimiter;
}

void RoundRecorder::roundOpening(uint32_t randomState) {
    FLastRoundKept.clear();
    FRound = {};
    FRound.gameVersion = kZandrelVersion;
    FRound.playerName = FForm.FPlayerName;
    FRound.randomState = randomState;
    FRound.clockOrigin = FRecorder.clockOrigin();
    if (FForm.FRoundTicket) FRound.ticket = FForm.FRoundTicket->text;
    FRound.holdToFire = FForm.FHoldToFire;
    FRound.autoReload = FForm.FAutoReload;
    FTally.start();
    FRecorder.startRound();
}

void RoundRecorder::roundOver() {
    if (!FRecorder.recording()) return;
    FRound.answers = FRecorder.finishRound();
    FRound.score = FForm.FScore;
    FRound.shots = FTally.shots;
    FRound.hits = FTally.hits;
    FRound.frames = FTally.frames;
    FRound.endedAt = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    write(FRound);
    FRound.answers = {};
}

void RoundRecorder::write(const Recording& recording) {
    const std::string folderPath = folder();
    std::error_code error;
    fs::create_directories(engine::FilePath(folderPath), error);
    std::string path = folderPath + TimeStamp(recording.endedAt) + kRecordingExtension;
    for (int n = 2; fs::exists(engine::FilePath(path), error); ++n)
        path = folderPath + TimeStamp(recording.endedAt) + "-" + std::to_string(n) +
               kRecordingExtension;
    const std::vector<uint8_t> bytes = EncodeRecording(recording);
    if (const std::error_code failed =
            engine::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "Zandrel: %s\n", engine::WriteFailureText(path, failed).c_str());
        return;
    }
    FLastWritten = path;
    FLastRoundKept = path;

    // The folder's other recordings: keep the table's and the last rounds'.
    const std::vector<RecordingListing> listing = ListRecordings(folderPath);
    THighScore table(5);
    try {
        table.Load(FForm.FFilesDir + kHighScoreFileName);
    } catch (const std::exception&) {
        // A damaged table keeps only the last rounds' recordings safe.
    }
    std::vector<THighScoreEntry> entries;
    for (int32_t i = 1; i <= table.Count(); ++i) {
        THighScoreEntry entry;
        table.GetEntry(i, entry);
        entries.push_back(entry);
    }
    for (const std::string& name : RecordingsToDelete(listing, entries, kKeptLastRounds))
        engine::RemoveFile(folderPath + name);
    if (onKept) onKept(path, recording);
}

std::vector<RecordingListing> ListRecordings(const std::string& folder) {
    std::vector<RecordingListing> listing;
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(engine::FilePath(folder), error)) {
        const std::string name = Utf8Name(entry.path());
        if (!name.ends_with(kRecordingExtension)) continue;
        std::vector<uint8_t> content;
        std::string why;
        if (!engine::ReadWholeFile(folder + name, content, kLargestRecording)) continue;
        const auto summary = DecodeRecordingSummary(content, why);
        listing.push_back({name, summary ? summary->playerName : "", summary ? summary->score : 0});
    }
    return listing;
}

std::optional<std::vector<uint8_t>> BestKeptRecording(const std::string& folder) {
    // A damaged file costs a replay to find out: only so many are tried.
    constexpr size_t kTried = 3;
    std::vector<RecordingListing> listing = ListRecordings(folder);
    std::sort(listing.begin(), listing.end(),
              [](const RecordingListing& a, const RecordingListing& b) {
                  return a.score != b.score ? a.score > b.score : a.fileName > b.fileName;
              });
    for (size_t i = 0; i < listing.size() && i < kTried; ++i) {
        std::vector<uint8_t> bytes;
        if (engine::ReadWholeFile(folder + listing[i].fileName, bytes, kLargestRecording) &&
            CheckRecording(bytes).ok())
            return bytes;
    }
    return std::nullopt;
}

std::vector<std::string> RecordingsToDelete(std::vector<RecordingListing> recordings,
                                            const std::vector<THighScoreEntry>& table,
                                            size_t keepLast) {
    std::sort(recordings.begin(), recordings.end(),
              [](const RecordingListing& a, const RecordingListing& b) {
                  return a.fileName > b.fileName;
              });
    std::set<size_t> kept, onTable;
    for (size_t i = 0; i < recordings.size() && i < keepLast; ++i) kept.insert(i);
    // Each entry claims the newest recording of its name and score not claimed before.
    for (const THighScoreEntry& entry : table) {
        for (size_t i = 0; i < recordings.size(); ++i) {
            if (recordings[i].playerName == entry.Name && recordings[i].score == entry.Score &&
                onTable.insert(i).second) {
                kept.insert(i);
                break;
            }
        }
    }
    std::vector<std::string> deleted;
    for (size_t i = 0; i < recordings.size(); ++i)
        if (!kept.count(i)) deleted.push_back(recordings[i].fileName);
    return deleted;
}

} // namespace recording
