#pragma once
// Where the settings and high score files live: in the folder the host keeps for them where it
// has one (a web page); else beside the program when its folder is writable or already holds
// one of them (a portable copy, files from earlier runs); else in the player's own data folder.
// Chosen once at start, the same for both files.
#include "platform/Host.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace platform {

// What the choice looks at. Each question is asked only when the answers before it did not
// decide, because asking can have effects: the write probe makes a file, and the user folder
// is created when asked for.
struct FilesFolderFacts {
    std::string hostFolder; // the host's own folder for the files; empty where it has none
    std::string programFolder;
    std::function<bool()> programFolderWritable;
    std::function<bool()> filesPresent;      // beside the program
    std::function<std::string()> userFolder; // empty when there is none (no home folder)
};

// The folder for both files, ending in its path delimiter. Without a user folder the files
// stay beside the program, where a failing save says so.
std::string ChooseFilesFolder(const FilesFolderFacts& facts);

// The choice for the running program under its host; `fileNames` are the files that, beside
// the program, keep the choice there.
std::string FindFilesFolder(const Host& host, const std::string& programFolder,
                            std::initializer_list<const char*> fileNames);

} // namespace platform
