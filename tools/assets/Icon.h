#pragma once
// The game's icon: the large zandrel under the crosshair in a rounded square of sea water.
// Drawn anew for every size, so that small icons get lines a whole pixel wide instead of a
// blurred copy of a large one.
#include "assets/Raster.h"

#include <array>

// The sizes a desktop asks for: the hicolor theme's and the Windows icon's.
inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};

RgbaImage GameIcon(int size);
