#pragma once
// Replacing a file without ever leaving it half written: the bytes go to a temporary file in
// the same folder, which is then renamed over the old one. A full disk or a crash leaves the
// old file as it was.
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

class Host;

// The host told of every file replaced, so that it can keep it (a page writes it through to the
// browser's storage). The program's entry sets it for the life of its host; none by default.
void ReportReplacedFilesTo(Host* host);

// Reports replaced files to a host for as long as it lives.
class ReplacedFilesReport {
  public:
    explicit ReplacedFilesReport(Host& host) { ReportReplacedFilesTo(&host); }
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

} // namespace platform
