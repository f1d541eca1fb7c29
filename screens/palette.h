#pragma once
// Palette helpers of the picture screens: the all-black palette the screens fade from, and
// copying palettes in and out of pictures.
#include "engine/PaletteTypes.h"

class TBitmap;

// 256 entries, every byte 0. Filled once when the program starts.
extern const TPalette BlackPalette;

// Copies the 256 entries of the bitmap's colour table into Palette.
void GetBitmapPalette(const TBitmap& Bitmap, TPalette& Palette);
void CopyPalette(const TPalette& Source, TPalette& Dest);
// Sets all 256 entries to 0.
void ClearPalette(TPalette& Palette);
