#pragma once
// Draws every picture of the image library in index order, at the size of its slot.
#include "assets/Colour.h"
#include "assets/Raster.h"

#include <vector>

std::vector<RgbaImage> DrawLibraryImages();
// The colour the soft edges of library image `index` are blended with.
Colour LibraryMatte(int index);
