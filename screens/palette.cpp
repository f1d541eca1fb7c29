/*
 * Assigns and fills palettes whole rather than entry by entry; BlackPalette gets its zeros from
 * ClearPalette, run in its initialiser.
 */
#include "screens/palette.h"

#include "assets/Bitmap.h"

const TPalette BlackPalette = [] {
    TPalette palette;
    ClearPalette(palette);
    return palette;
}();

void GetBitmapPalette(const TBitmap& Bitmap, TPalette& Palette) {
    Palette = Bitmap.Palette();
}

void CopyPalette(const TPalette& Source, TPalette& Dest) {
    Dest = Source;
}

void ClearPalette(TPalette& Palette) {
    Palette.fill(TPaletteEntry{});
}
