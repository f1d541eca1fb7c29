#include "shell/Tools.h"

namespace {
#ifdef _WIN32
constexpr char kPathDelimiter = '\\';
#else
constexpr char kPathDelimiter = '/';
#endif
} // namespace

std::string AddTrailingBackslash(const std::string& Path) {
    if (Path.empty() || Path.back() == '\\' || Path.back() == '/') return Path;
    return Path + kPathDelimiter;
}
