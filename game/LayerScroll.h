#pragma once
// The parallax of the depth layers: how far each layer's picture is scrolled for a given view.
#include "assets/Background.h"
#include "sprites/gkspts.h"

#include <cstdint>

// Round((PictureWidth - ScreenWidth - 3) x ViewLeft / (WorldRight - ScreenWidth - 1)), halves
// to even: the scroll that keeps a narrower picture's strip on screen while the view crosses
// the whole world.
// Here, not in their own file, so that the compiler folds them into every figure's move.
inline int32_t ParallaxScroll(int32_t pictureWidth, int32_t screenWidth, int32_t viewLeft,
                              int32_t worldRight) {
    const double travel = static_cast<double>(pictureWidth - screenWidth - 3);
    return RoundHalfEven(travel * viewLeft / static_cast<double>(worldRight - screenWidth - 1));
}

// The width of background picture Index (0 when the layer has no picture).
inline int32_t PictureWidth(TGKBackground& background, int32_t index) {
    if (index < 0 || index >= background.Images.Count()) return 0;
    const auto& image = background.Images.Items(index).Image;
    return image ? image->Width() : 0;
}
