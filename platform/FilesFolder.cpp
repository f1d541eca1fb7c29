/*
 * Settles on one folder by asking in a fixed order: the host's, then the program's, then the
 * user's. FindFilesFolder wraps the real probes in callbacks and ChooseFilesFolder calls each only
 * when reached, so a host folder leaves the disk untouched.
 */
#include "platform/FilesFolder.h"

#include "engine/FilePath.h"
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string ChooseFilesFolder(const FilesFolderFacts& facts) {
    if (!facts.hostFolder.empty()) return facts.hostFolder;
    // The write probe runs first, so existing files are looked for only where it fails.
    if (facts.programFolderWritable() || facts.filesPresent()) return facts.programFolder;
    const std::string folder = facts.userFolder();
    return folder.empty() ? facts.programFolder : folder;
}

std::string FindFilesFolder(const Host& host, const std::string& programFolder,
                            std::initializer_list<const char*> fileNames) {
    const auto present = [&](const char* name) {
        std::error_code error;
        return !programFolder.empty() &&
               std::filesystem::exists(engine::FilePath(programFolder + name), error);
    };
    return ChooseFilesFolder({
        host.storageFolder(),
        programFolder,
        [&] { return CanCreateFilesIn(programFolder); },
        [&] {
            for (const char* name : fileNames)
                if (present(name)) return true;
            return false;
        },
        UserDataFolder,
    });
}

} // namespace platform
