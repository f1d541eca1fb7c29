#pragma once
// Replacing a file without ever leaving it half written: the bytes go to a temporary file in
// the same folder, which is then renamed over the old one. A full disk or a crash leaves the
// old file as it was.
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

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
