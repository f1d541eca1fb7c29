#pragma once
// The game's fixed catalogue of 86 animations. Every other part of the game names an
// animation by its index here.
#include "sprites/gkspts.h"

namespace anim {
constexpr int32_t AimCursor = 0;
constexpr int32_t Dot = 1;
constexpr int32_t GrossRechts = 2;
constexpr int32_t GrossLinks = 3;
constexpr int32_t MittelLinks = 4;
constexpr int32_t MittelRechts = 5;
constexpr int32_t KleinLinks = 6;
constexpr int32_t KleinRechts = 7;
constexpr int32_t GanzKleinLinks = 8;
constexpr int32_t GanzKleinRechts = 9;
constexpr int32_t Bubble1 = 10;
constexpr int32_t Bubble8 = 17;
constexpr int32_t FirstDigit = 18;  // "0" ... "9" are 18 ... 27, "A" ... "Z" 28 ... 53
constexpr int32_t UBoot = 54;
constexpr int32_t FirstHit = 55;    // the hit animations 55 ... 62
constexpr int32_t LastHit = 62;
constexpr int32_t FirstPunctuation = 63; // images 318 ... 340
constexpr int32_t Minus = 77;
constexpr int32_t Count = 86;
} // namespace anim

// Appends the 86 animations in index order.
void BuildAnimationCatalogue(TGKAnimations& animations);
