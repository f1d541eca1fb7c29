#pragma once
// The picture of an entry's share page, for chats and networks to show with its link: the
// frame of the round's best hit (the one that scored most; the first of those), pixel-doubled
// and cut to 1200x630 around the crosshair, with the round's score in the game's golden glyphs
// above it. An indexed PNG in the game's own palette.
#include <cstdint>
#include <optional>
#include <vector>

namespace scores {

inline constexpr int kSharePictureWidth = 1200;
inline constexpr int kSharePictureHeight = 630;

// Replays the stored recording, drawn into a page no one sees, to find and draw that frame; a
// round without a hit shows its last frame. Nothing for a recording that does not replay.
std::optional<std::vector<uint8_t>> MakeSharePicture(const std::vector<uint8_t>& recording);

} // namespace scores
