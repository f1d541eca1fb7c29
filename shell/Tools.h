#pragma once
#include <string>

// The path with one path delimiter appended, unless it is empty or already ends in one.
std::string AddTrailingBackslash(const std::string& Path);
