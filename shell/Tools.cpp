/*
 * Lets callers join a folder and file name by plain appending.
 */
#include "shell/Tools.h"

#include "engine/FilePath.h"

std::string AddTrailingPathDelimiter(const std::string& Path) {
    if (Path.empty() || Path.back() == '\\' || Path.back() == '/') return Path;
    return Path + engine::kPathDelimiter;
}
