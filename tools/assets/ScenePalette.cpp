#include "assets/ScenePalette.h"

#include <algorithm>
#include <vector>

const std::array<Rgb8, 20>& StaticColours() {
    static const std::array<Rgb8, 20> colours = {{
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    }};
    return colours;
}

TPalette BuildScenePalette(const ColourCounter& counter) {
    constexpr int kChosen = 236;
    const auto& statics = StaticColours();
    const std::vector<Rgb8> fixed(statics.begin(), statics.end());
    std::vector<Rgb8> colours = QuantizeColours(counter, 256, fixed, 3);

    // libimagequant puts the fixed colours where it likes; take them out and place them ourselves.
    for (const Rgb8& s : statics) {
        const auto it = std::find(colours.begin(), colours.end(), s);
        if (it != colours.end()) colours.erase(it);
    }
    for (Rgb8& c : colours)
        if (c == Rgb8{0, 0, 0}) c = {4, 6, 12}; // black is the transparent colour alone
    // Too few distinct colours: fill up with greys that are not there yet.
    for (uint8_t grey = 8; colours.size() < kChosen; grey += 3)
        if (std::find(colours.begin(), colours.end(), Rgb8{grey, grey, grey}) == colours.end())
            colours.push_back({grey, grey, grey});
    colours.resize(kChosen);
    SortByBrightness(colours);

    std::vector<Rgb8> ordered(statics.begin(), statics.begin() + 10);
    ordered.insert(ordered.end(), colours.begin(), colours.end());
    ordered.insert(ordered.end(), statics.begin() + 10, statics.end());
    return ToPalette(ordered, 1);
}
