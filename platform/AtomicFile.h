#pragma once
// Replacing a file without ever leaving it half written: the bytes go to a temporary file in
// the same folder, which is then renamed over the old one. A full disk or a crash leaves the
// old file as it was.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// True when the whole content reached the file. On failure the old file is unchanged and the
// temporary file is removed.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// The whole file, or false when it cannot be read (missing, a folder, no permission).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX);

} // namespace platform
