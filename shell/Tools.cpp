#include "shell/Tools.h"

#include "platform/FilePath.h"

std::string AddTrailingBackslash(const std::string& Path) {
    if (Path.empty() || Path.back() == '\\' || Path.back() == '/') return Path;
    return Path + platform::kPathDelimiter;
}
