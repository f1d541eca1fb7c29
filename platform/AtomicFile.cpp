#include "platform/AtomicFile.h"

#include "platform/FilePath.h"
#include "platform/Host.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::filesystem::path target = FilePath(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            out.close();
            written = !out.fail();
        }
    }
    std::error_code error;
    if (written) {
        // Replaces an existing file on every system (on Windows: MoveFileEx with
        // MOVEFILE_REPLACE_EXISTING, where plain rename() would refuse).
        std::filesystem::rename(temporary, target, error);
        if (!error) {
            host::FileReplaced(path);
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    const std::filesystem::path file = FilePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.clear();
    char buffer[4096];
    while (in && bytes.size() < limit) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<size_t>(in.gcount());
        bytes.insert(bytes.end(), buffer, buffer + std::min(got, limit - bytes.size()));
    }
    return !in.bad();
}

} // namespace platform
