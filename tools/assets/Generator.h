#pragma once
// Everything the generator makes, drawn and converted, ready to be written out.
#include "assets/GKILib.h"
#include "assets/IndexedPicture.h"
#include "assets/Raster.h"
#include "assets/gkslib.h"

#include <array>
#include <string>
#include <vector>

struct NamedPicture {
    std::string name;
    IndexedPicture picture;
};

struct GeneratedAssets {
    TGKImages library;
    std::array<IndexedPicture, 4> layers;   // in the scene palette; 0 = see-through in 1-3
    std::array<NamedPicture, 4> pictures;   // each in its own palette
    TGKSounds sounds;
    RgbaImage pointer;                      // the "AIM" cursor
    std::vector<RgbaImage> icons;           // the desktop icon at each of kIconSizes
};

GeneratedAssets GenerateAssets();
