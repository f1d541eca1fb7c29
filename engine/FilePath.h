#pragma once
// Paths as the game keeps them: UTF-8 strings (SDL reports the program's folder that way on
// every system) with the system's own delimiter.
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// The path for file system calls. A plain std::string would be read in the ANSI code page on
// Windows, so a folder named with letters outside it could not be opened.
inline std::filesystem::path FilePath(const std::string& utf8Path) {
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

// std::fopen for such a path (Windows opens it by its UTF-16 name).
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

} // namespace engine
