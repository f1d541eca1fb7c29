#pragma once
// Indices into the game's sound library ("GKSoundLib.Sounds.Sounds"), in the order the asset
// generator writes them (tools/assets/Sounds.cpp).
namespace sound {
constexpr int Reload = 0;   // "nachlade"
constexpr int FirstCry = 1; // "schrei1" ... "schrei5", one at random per hit
constexpr int CryCount = 5;
constexpr int FirstSubmarineNoise = 6; // "Uboot1" and "UBoot2", the ambient noise
constexpr int SubmarineNoiseCount = 2;
constexpr int Shot = 8; // "shot4"
} // namespace sound
