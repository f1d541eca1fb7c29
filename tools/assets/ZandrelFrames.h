#pragma once
// The zandrel frames of the image library: the 32-frame swim cycle and the 10 hit frames
// (flinch, shake, roll over, hang belly-up), fitted to the size of their slots.
#include "assets/LibraryLayout.h"
#include "assets/Raster.h"

RgbaImage SwimFrame(const ZandrelRange& range, int frame);
RgbaImage HitFrame(const ZandrelRange& range, int frame);
