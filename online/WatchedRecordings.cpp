/*
 * Recordings are stored as plain files named by entry id, with no index beside them: a lookup is a
 * read of the path the id gives, and the files' last write times are the only record of age. File
 * system errors are not passed on to the caller.
 */
#include "online/WatchedRecordings.h"

#include "engine/AtomicFile.h"
#include "engine/FilePath.h"
#include "recording/RecordingFile.h"
#include "recording/RecordingSize.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace online {

std::string WatchedRecordings::path(int64_t entry) const {
    return FFolder + std::to_string(entry) + recording::kRecordingExtension;
}

std::optional<std::vector<uint8_t>> WatchedRecordings::find(int64_t entry) const {
    std::vector<uint8_t> bytes;
    // A failed read, as for an entry never kept, counts as not kept, and the caller fetches it.
    if (!engine::ReadWholeFile(path(entry), bytes, recording::kLargestRecording))
        return std::nullopt;
    return bytes;
}

void WatchedRecordings::keep(int64_t entry, const std::vector<uint8_t>& recording) {
    std::error_code ignored;
    fs::create_directories(engine::FilePath(FFolder), ignored);
    const std::string kept = path(entry);
    if (engine::WriteFileAtomically(kept, recording.data(), recording.size())) return;
    makeRoom(kept);
}

void WatchedRecordings::forget(int64_t entry) {
    std::error_code ignored;
    fs::remove(engine::FilePath(path(entry)), ignored);
}

void WatchedRecordings::makeRoom(const std::string& kept) {
    struct File {
        fs::path path;
        fs::file_time_type written;
        uintmax_t size;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty loop.
    for (const fs::directory_entry& file :
         fs::directory_iterator(engine::FilePath(FFolder), error)) {
        std::error_code unreadable;
        const uintmax_t size = file.file_size(unreadable);
        // Subfolders and files whose size cannot be read are neither counted nor deleted.
        if (unreadable || !file.is_regular_file(unreadable)) continue;
        files.push_back({file.path(), file.last_write_time(unreadable), size});
        total += size;
    }
    // The oldest first; the one just kept stays whatever its age says.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.written < b.written; });
    const fs::path keptPath = engine::FilePath(kept);
    for (const File& file : files) {
        // Three files of 900,000 bytes total 2,700,000, over the 2,097,152 allowed; removing the
        // oldest leaves 1,800,000, and the loop stops.
        if (total <= kKeptBytes) break;
        if (file.path == keptPath) continue;
        // Only a file really removed lowers the total, so one that resists is passed over and the
        // next oldest goes instead.
        if (fs::remove(file.path, error)) total -= file.size;
    }
}

} // namespace online
