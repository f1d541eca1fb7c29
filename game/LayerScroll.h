#pragma once
// The parallax of the depth layers: how far each layer's picture is scrolled for a given view.
#include "assets/Background.h"

#include <cstdint>

// Round((PictureWidth - ScreenWidth - 3) x ViewLeft / (WorldRight - ScreenWidth - 1)), halves
// to even: the scroll that keeps a narrower picture's strip on screen while the view crosses
// the whole world.
int32_t ParallaxScroll(int32_t pictureWidth, int32_t screenWidth, int32_t viewLeft,
                       int32_t worldRight);

// The width of background picture Index (0 when the layer has no picture).
int32_t PictureWidth(TGKBackground& background, int32_t index);
