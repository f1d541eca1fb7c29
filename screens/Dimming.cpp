#include "screens/Dimming.h"

#include "engine/GKScreen.h"

namespace {

constexpr int kDimNumerator = 2;
constexpr int kDimDenominator = 5;

uint8_t Dimmed(uint8_t level) {
    return static_cast<uint8_t>(level * kDimNumerator / kDimDenominator);
}

} // namespace

void DrawDimmed(TGKScreen& screen, const TGKSurface& source, TGKSurface& target) {
    TPalette dimmed = screen.HardwarePalette();
    for (TPaletteEntry& entry : dimmed) {
        entry.peRed = Dimmed(entry.peRed);
        entry.peGreen = Dimmed(entry.peGreen);
        entry.peBlue = Dimmed(entry.peBlue);
    }
    const TColourMap darker = screen.MatchPalette(dimmed);
    for (int y = 0; y < target.Height(); ++y) {
        const uint8_t* from = source.Row(y);
        uint8_t* to = target.Row(y);
        for (int x = 0; x < target.Width(); ++x) to[x] = darker[from[x]];
    }
}
