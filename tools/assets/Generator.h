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

// A picture in another language than German ("Title1.en"), or a variant of a German picture
// ("Title2Daily"), in the palette of that German picture (`base`, "Title1") and differing from
// it only around the texts.
struct TranslatedPicture {
    std::string name;
    std::string base;
    IndexedPicture picture;
};

struct GeneratedAssets {
    TGKImages library;
    std::array<IndexedPicture, 4> layers; // in the scene palette; 0 = see-through in 1-3
    std::array<NamedPicture, 4> pictures; // German, each in its own palette
    std::vector<TranslatedPicture> translations;
    TGKSounds sounds;
    RgbaImage pointer;            // the "AIM" cursor
    std::vector<RgbaImage> icons; // the desktop icon at each of kIconSizes
};

GeneratedAssets GenerateAssets();
