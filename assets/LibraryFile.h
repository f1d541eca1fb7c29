#pragma once
// What the image and sound libraries do alike: their sizes' limit, their contents read from a
// file, and the file's name kept to read it again.
#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

// The libraries' sizes are signed 32-bit: a table or block larger than one such size can express
// is a damaged header, refused with the allocation message before anything is allocated.
inline constexpr int64_t kLargestLibrarySize = std::numeric_limits<int32_t>::max();

// Reads a library's contents from a file. The file is opened before anything is cleared: a path
// that cannot be opened leaves the contents loaded.
template <class Contents>
void LoadContentsFromFile(Contents& contents, const std::string& fileName) {
    std::ifstream file = stream_io::OpenForReading(fileName);
    contents.LoadFromStream(file);
}

// Loads the contents from `fileName` and keeps the name in `keptName`, which stays empty when
// the load fails.
template <class Contents>
void LoadKeepingFileName(Contents& contents, const std::string& fileName, std::string& keptName) {
    keptName.clear();
    contents.LoadFromFile(fileName);
    keptName = fileName;
}

// Loads the contents again from the kept name; "LoadFromFile must be called first" without one.
template <class Contents> void ReloadFromFileName(Contents& contents, const std::string& keptName) {
    if (keptName.empty()) throw Exception("LoadFromFile must be called first");
    contents.LoadFromFile(keptName);
}
