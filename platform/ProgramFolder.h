#pragma once
#include <string>

namespace platform {
// The folder of the running program file, ending in its path delimiter; empty if unknown.
std::string ProgramFolder();

// The player's own folder for the game's files ($XDG_DATA_HOME/zandrel, %APPDATA%\zandrel,
// ~/Library/Application Support/zandrel), created if missing, ending in its path delimiter;
// empty when the system gives none (no home folder).
std::string UserDataFolder();

// Whether a new file can be made in the folder: tried with a probe file that is removed again
// at once. This is the only test that also sees read-only mounts and access control lists.
bool CanCreateFilesIn(const std::string& folder);
} // namespace platform
