#pragma once
// Where the settings file and the high score file live. Beside the program when its folder is
// writable or already holds one of them (a portable copy, files from earlier runs); otherwise
// in the player's own data folder. Chosen once at start, the same for both files.
#include <functional>
#include <string>

inline constexpr char kSettingsFileName[] = "Zandrel.ini";
inline constexpr char kHighScoreFileName[] = "Highscore.dat";

// The folder for both files, ending in its path delimiter. `userFolder` is asked only when
// the program folder will not do, because asking creates it; when it has no answer (no home
// folder) the files stay beside the program, where a failing save says so.
std::string ChooseFilesFolder(const std::string& programFolder, bool programFolderWritable,
                              bool filesPresent, const std::function<std::string()>& userFolder);

// The choice for the running program, from what the program folder holds and allows.
std::string FindFilesFolder(const std::string& programFolder);
