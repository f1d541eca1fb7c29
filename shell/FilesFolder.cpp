#include "shell/FilesFolder.h"

#include "platform/FilePath.h"
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

std::string ChooseFilesFolder(const std::string& programFolder, bool programFolderWritable,
                              bool filesPresent, const std::function<std::string()>& userFolder) {
    if (programFolderWritable || filesPresent) return programFolder;
    const std::string folder = userFolder();
    return folder.empty() ? programFolder : folder;
}

std::string FindFilesFolder(const std::string& programFolder) {
    const auto present = [&](const char* name) {
        std::error_code error;
        return !programFolder.empty() && std::filesystem::exists(platform::FilePath(programFolder + name), error);
    };
    return ChooseFilesFolder(programFolder, platform::CanCreateFilesIn(programFolder),
                             present(kSettingsFileName) || present(kHighScoreFileName),
                             platform::UserDataFolder);
}
