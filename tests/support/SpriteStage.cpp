/*
 * Builds images in memory and puts them on a display that sprites can be run on. The stage fills
 * its library and palette first, then hands the library to the screen and the screen to the
 * manager. Animations come next, because a sprite is created with the index of one. Screen and
 * manager keep pointers to the stage's own members, so a stage must stay where it was built.
 */
#include "support/SpriteStage.h"

#include <memory>

namespace testing_support {

TImgHdr PatternImage(int width, int height, const std::function<uint8_t(int x, int y)>& colour,
                     const std::string& name) {
    TImgHdr image;
    image.Width = width;
    image.Height = height;
    image.Name = name;
    // Rows are stored at this stride, which can exceed the width, so pixel (x, y) lies at y *
    // rowBytes + x.
    const int rowBytes = RowBytes(width);
    image.Bits.assign(static_cast<size_t>(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Bits[static_cast<size_t>(y) * rowBytes + x] = colour(x, y);
    return image;
}

TImgHdr SolidImage(int width, int height, uint8_t colour, const std::string& name) {
    return PatternImage(
        width, height, [colour](int, int) { return colour; }, name);
}

TPalette GreyRamp(uint8_t flags) {
    TPalette palette{};
    for (int k = 0; k < 256; ++k) {
        const auto grey = static_cast<uint8_t>(k);
        palette[k] = {grey, grey, grey, flags};
    }
    return palette;
}

SpriteStage::SpriteStage(std::vector<TImgHdr> images) {
    library.Images().Palette = GreyRamp(1);
    for (TImgHdr& image : images) library.Images().Add(std::move(image));
    screen.SetImageLibrary(&library, true);
    manager.GKScreen = &screen;
}

int32_t SpriteStage::addAnimation(bool loop, int32_t delay, std::initializer_list<uint16_t> frames,
                                  const std::string& name) {
    const int32_t index = manager.Animations.Add(name, loop);
    manager.Animations.Items(index).SetFrames(delay, frames);
    return index;
}

TGKSimpleSprite& SpriteStage::addSprite(int32_t animation, int16_t x, int16_t y, int32_t kind) {
    auto sprite = std::make_unique<TGKSimpleSprite>(&manager, kind, x, y, 0, animation);
    // Taken before the move, which empties the unique_ptr but leaves the sprite itself in place.
    TGKSimpleSprite& added = *sprite;
    manager.Sprites.Add(std::move(sprite));
    return added;
}

} // namespace testing_support
