#include "engine/AtomicFile.h"

#include "engine/FilePath.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {
FileChanges* gFileHost = nullptr;
} // namespace

void ReportReplacedFilesTo(FileChanges* listener) {
    gFileHost = listener;
}

std::error_code WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::filesystem::path target = FilePath(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::error_code failure;
    // The first failing call's errno is the reason; a library that sets none still fails.
    const auto note = [&failure] {
        if (!failure) failure = std::error_code(errno ? errno : EIO, std::generic_category());
    };
    errno = 0;
    if (FILE* file = OpenFile(temporary, "wb")) {
        if (std::fwrite(data, 1, size, file) != size) note();
        if (std::fflush(file) != 0) note();
        if (std::fclose(file) != 0) note();
    } else {
        note();
    }
    if (!failure) {
        // Replaces an existing file on every system (on Windows: MoveFileEx with
        // MOVEFILE_REPLACE_EXISTING, where plain rename() would refuse).
        std::filesystem::rename(temporary, target, failure);
        if (!failure) {
            if (gFileHost) gFileHost->fileReplaced(path);
            return {};
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failure;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::remove(FilePath(path), error) && gFileHost) gFileHost->fileRemoved(path);
}

std::string WriteFailureText(const std::string& path, const std::error_code& reason) {
    return "Could not write " + path + ": " + reason.message();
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

} // namespace engine
