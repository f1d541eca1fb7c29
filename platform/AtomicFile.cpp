#include "platform/AtomicFile.h"

#include "platform/Host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::string temporary = path + ".tmp";
    bool written = false;
    if (FILE* file = std::fopen(temporary.c_str(), "wb")) {
        written = std::fwrite(data, 1, size, file) == size;
        written = (std::fflush(file) == 0) && written;
        written = (std::fclose(file) == 0) && written;
    }
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, path, error);
        if (!error) {
            host::FileReplaced(path);
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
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
