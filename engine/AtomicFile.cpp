#include "engine/AtomicFile.h"

#include "engine/FilePath.h"

#include <cerrno>
#include <fstream>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
FileChanges* gFileHost = nullptr;
FileSystemCalls gRealCalls;
FileSystemCalls* gCalls = &gRealCalls;
} // namespace

std::FILE* FileSystemCalls::create(const std::filesystem::path& path) {
    return OpenFile(path, "wb");
}

bool FileSystemCalls::write(std::FILE* file, const void* data, size_t size) {
    return std::fwrite(data, 1, size, file) == size;
}

bool FileSystemCalls::sync(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#elif defined(__EMSCRIPTEN__)
    // In the page the files live in memory, and the host stores each replaced one in IndexedDB
    // itself. Emscripten's fsync would store every file of the folder instead, the half-written
    // ones and the stale ones among them, and wait for it.
    return true;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool FileSystemCalls::close(std::FILE* file) {
    return std::fclose(file) == 0;
}

std::error_code FileSystemCalls::rename(const std::filesystem::path& from,
                                        const std::filesystem::path& to) {
#ifdef _WIN32
    // Plain rename() refuses to replace a file; write-through returns once the move is on disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    return failure;
#endif
}

void FileSystemCalls::syncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Failing is not failing the save: the file is in place, and some file systems cannot sync
    // a folder at all.
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle < 0) return;
    fsync(handle);
    ::close(handle);
#endif
}

void FileSystemCalls::remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void UseFileSystemCalls(FileSystemCalls* calls) {
    gCalls = calls ? calls : &gRealCalls;
}

void ReportReplacedFilesTo(FileChanges* listener) {
    gFileHost = listener;
}

std::error_code WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::filesystem::path target = FilePath(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    FileSystemCalls& calls = *gCalls;
    std::error_code failure;
    // The first failing call's errno is the reason; a library that sets none still fails.
    const auto note = [&failure] {
        if (!failure) failure = std::error_code(errno ? errno : EIO, std::generic_category());
    };
    errno = 0;
    if (std::FILE* file = calls.create(temporary)) {
        if (!calls.write(file, data, size)) note();
        // On the disk before the rename: otherwise a power cut soon after can leave the new
        // name on an empty file.
        if (!failure && !calls.sync(file)) note();
        if (!calls.close(file)) note();
    } else {
        note();
    }
    if (!failure) {
        failure = calls.rename(temporary, target);
        if (!failure) {
            calls.syncFolder(target.parent_path());
            if (gFileHost) gFileHost->fileReplaced(path);
            return {};
        }
    }
    calls.remove(temporary);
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
