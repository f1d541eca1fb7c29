#pragma once
// Paths as the game keeps them: UTF-8 strings (SDL reports the program's folder that way on
// every system) with the system's own delimiter.
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Whether the system's own programs read text files in UTF-8: everywhere but on Windows, whose
// editors read a file without a byte order mark in the ANSI code page (Windows-1252 in the
// west).
#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
inline constexpr bool kTextFilesInUtf8 = false;
#else
inline constexpr char kPathDelimiter = '/';
inline constexpr bool kTextFilesInUtf8 = true;
#endif

// The path for file system calls. A plain std::string would be read in the ANSI code page on
// Windows, so a folder named with letters outside it could not be opened.
inline std::filesystem::path FilePath(const std::string& utf8Path) {
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

// std::fopen for such a path (Windows opens it by its UTF-16 name).
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

} // namespace engine
