#pragma once
// The characters a player name may contain, by Windows-1252 code.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::array<bool, 256> NameChars = [] {
    std::array<bool, 256> accepted{};
    for (int c : {32, 33, 34, 36, 37, 61, 63, 64, 167}) accepted[c] = true;
    for (int c = 40; c <= 59; ++c) accepted[c] = true; // ( ) * + , - . / 0 ... 9 : ;
    for (int c = 'A'; c <= 'Z'; ++c) accepted[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) accepted[c] = true;
    return accepted;
}();

constexpr size_t MaxNameLength = 20;
