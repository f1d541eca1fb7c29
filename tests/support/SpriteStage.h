#pragma once
// Small hand-made image libraries and a stage to run sprites on: a display on the headless
// backend with such a library set, and a sprite manager bound to it.
#include "assets/GKILib.h"
#include "engine/GKScreen.h"
#include "engine/HeadlessBackend.h"
#include "sprites/SimpleSprite.h"
#include "sprites/gkspts.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

// An image whose pixel (x, y) is colour(x, y); the padding bytes of each row stay 0.
TImgHdr PatternImage(int width, int height, const std::function<uint8_t(int x, int y)>& colour,
                     const std::string& name = "");
TImgHdr SolidImage(int width, int height, uint8_t colour, const std::string& name = "");

// Entry k is the grey (k, k, k) with the given flags: index 0 black, every colour exact.
TPalette GreyRamp(uint8_t flags = 0);

struct SpriteStage {
    // The images become the library (palette GreyRamp(1)), set on the display with its palette.
    explicit SpriteStage(std::vector<TImgHdr> images);

    // Adds an animation with the same frames in every direction; returns its index.
    int32_t addAnimation(bool loop, int32_t delay, std::initializer_list<uint16_t> frames,
                         const std::string& name = "");
    // Creates a sprite as the game does (direction 0) and appends it; returns it.
    TGKSimpleSprite& addSprite(int32_t animation, int16_t x = 0, int16_t y = 0, int32_t kind = 0);

    engine::HeadlessBackend backend;
    TGKScreen screen{backend};
    TGKImageLib library;
    TGKSpriteMgr manager;
};

} // namespace testing_support
