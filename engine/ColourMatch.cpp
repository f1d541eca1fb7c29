#include "engine/ColourMatch.h"

#include <climits>

uint8_t NearestEntry(const TPalette& palette, uint8_t red, uint8_t green, uint8_t blue) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 256 && bestDistance > 0; ++i) {
        const TPaletteEntry& e = palette[i];
        const int dr = e.peRed - red, dg = e.peGreen - green, db = e.peBlue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

TColourMap MatchColours(const TPalette& colours, const TPalette& target) {
    TColourMap map{};
    for (int i = 0; i < 256; ++i) {
        const TPaletteEntry& c = colours[i];
        const bool sameHere = target[i].peRed == c.peRed && target[i].peGreen == c.peGreen &&
                              target[i].peBlue == c.peBlue;
        map[i] =
            sameHere ? static_cast<uint8_t>(i) : NearestEntry(target, c.peRed, c.peGreen, c.peBlue);
    }
    return map;
}
