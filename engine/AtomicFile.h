#pragma once
// Replacing a file without ever leaving it half written: the bytes go to a temporary file in
// the same folder, which is synced to the disk and then renamed over the old one, and the
// folder is synced after the rename. A full disk, a crash or a power cut leaves either the old
// file or the new one, never an empty or partial one.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// The calls a replacement makes of the file system, one by one; the real ones unless a test
// puts its own in place to see them and their order. Each failing call leaves errno set.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;
    // A new, empty file for writing.
    virtual std::FILE* create(const std::filesystem::path& path);
    virtual bool write(std::FILE* file, const void* data, size_t size);
    // Everything written reaches the disk: fflush, then fsync (Windows: FlushFileBuffers).
    virtual bool sync(std::FILE* file);
    virtual bool close(std::FILE* file);
    // `from` takes the place of `to` (Windows: MoveFileEx, replacing and writing through).
    virtual std::error_code rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to);
    // The folder's entries reach the disk, the rename among them (POSIX: fsync of the folder;
    // Windows' rename wrote through already, and the browser's files are kept by the page).
    virtual void syncFolder(const std::filesystem::path& folder);
    virtual void remove(const std::filesystem::path& path);
};

// Replacements make their calls through `calls` from now on; nullptr: the real ones.
void UseFileSystemCalls(FileSystemCalls* calls);

// Told of every file of the game replaced or deleted, so that it can keep the change (a web page
// writes it through to the browser's storage).
class FileChanges {
  public:
    virtual ~FileChanges() = default;
    virtual void fileReplaced(const std::string& /*path*/) {}
    virtual void fileRemoved(const std::string& /*path*/) {}
};

// The program's entry sets who is told for the life of its host; no one by default.
void ReportReplacedFilesTo(FileChanges* listener);

// Reports replaced files to a listener for as long as it lives.
class ReplacedFilesReport {
  public:
    explicit ReplacedFilesReport(FileChanges& listener) { ReportReplacedFilesTo(&listener); }
    ~ReplacedFilesReport() { ReportReplacedFilesTo(nullptr); }
    ReplacedFilesReport(const ReplacedFilesReport&) = delete;
    ReplacedFilesReport& operator=(const ReplacedFilesReport&) = delete;
};

// No error when the whole content reached the file; otherwise the system's reason (its
// message() is the strerror text). On failure the old file is unchanged and the temporary
// file is removed.
std::error_code WriteFileAtomically(const std::string& path, const void* data, size_t size);

// Deletes a file of the game (nothing when it is not there) and tells the host.
void RemoveFile(const std::string& path);

// "Could not write PATH: REASON", the one wording for a file that could not be saved.
std::string WriteFailureText(const std::string& path, const std::error_code& reason);

// The whole file, or false when it cannot be read (missing, a folder, no permission).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX);

} // namespace engine
