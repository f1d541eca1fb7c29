// The outline font of a program that draws no text: the score service replays rounds without
// drawing them, and so needs no font rasteriser. Opening a font fails as bad font bytes do.
#include "engine/Exception.h"
#include "engine/GKFont.h"

struct TGKFont::Impl {};

TGKFont::TGKFont(std::span<const uint8_t>, int) {
    throw Exception("This program draws no text");
}

TGKFont::~TGKFont() = default;

TPoint TGKFont::Measure(const std::string&) const {
    return {};
}

TGKFont::Mask TGKFont::Render(const std::string&) const {
    return {};
}

int TGKFont::CellHeight() const {
    return 0;
}

int TGKFont::PointSize() const {
    return 0;
}
