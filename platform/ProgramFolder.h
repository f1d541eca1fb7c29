#pragma once
#include <string>

namespace platform {
// The folder of the running program file, ending in its path delimiter; empty if unknown.
std::string ProgramFolder();
} // namespace platform
