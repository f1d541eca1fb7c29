// Stand-in for the outline font until the text drawing lands.
#include "platform/GKFont.h"

struct TGKFont::Impl {};
TGKFont::TGKFont(std::span<const uint8_t>, int) : FImpl(nullptr) {}
TGKFont::~TGKFont() = default;
TPoint TGKFont::Measure(const std::string&) const { return {}; }
TGKFont::Mask TGKFont::Render(const std::string&) const { return {}; }
int TGKFont::CellHeight() const { return 0; }
