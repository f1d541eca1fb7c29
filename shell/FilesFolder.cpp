/*
 * Picks the folder by trying candidates in order: the host's own folder, the program's, then the
 * user's. The facts that need a look at the disk are passed as callbacks, so they are gathered
 * only when the choice reaches them.
 */
#include "shell/FilesFolder.h"

#include "platform/FilePath.h"
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

std::string ChooseFilesFolder(const FilesFolderFacts& facts) {
    if (!facts.hostFolder.empty()) return facts.hostFolder;
    if (facts.programFolderWritable() || facts.filesPresent()) return facts.programFolder;
    const std::string folder = facts.userFolder();
    return folder.empty() ? facts.programFolder : folder;
}

std::string FindFilesFolder(const platform::Host& host, const std::string& programFolder) {
    const auto present = [&](const char* name) {
        std::error_code error;
        // An empty folder would turn the name into a path relative to the current directory. The
        // error_code overload makes a failed lookup count as absent instead of throwing.
        return !programFolder.empty() &&
               std::filesystem::exists(platform::FilePath(programFolder + name), error);
    };
    return ChooseFilesFolder({
        host.storageFolder(),
        programFolder,
        [&] { return platform::CanCreateFilesIn(programFolder); },
        [&] { return present(kSettingsFileName) || present(kHighScoreFileName); },
        platform::UserDataFolder,
    });
}
