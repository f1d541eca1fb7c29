#pragma once
#include <string>

// The path with one path delimiter appended, unless it is empty or already ends in one.
std::string AddTrailingPathDelimiter(const std::string& Path);
