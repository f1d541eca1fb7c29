#pragma once
// The magazine: shots per round start and reload, and the cartridge image that shows them.
#include <cstdint>

constexpr int32_t kMagazineSize = 8;
constexpr int32_t kCartridgeImage = 281; // 10 x 79 in the game's library
