#pragma once
// The settings file: an INI text whose section "Zandrel", key "Name" holds the player name.
// Everything else in the file is kept as it is when the name is written back.
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

// The name stored in INI text, or `fallback` when the section or key is missing or the text
// cannot be parsed. At most 2047 characters are read.
std::string ParseNameSetting(std::span<const uint8_t> iniText, const std::string& fallback);

// The name from the file at `path`, or `fallback` when the file is missing or unreadable.
std::string ReadNameSetting(const std::string& path, const std::string& fallback);

// Writes the name into the file, creating it or the section when needed. The file is
// replaced whole or not at all; the error says why it could not be written.
std::error_code WriteNameSetting(const std::string& path, const std::string& name);
