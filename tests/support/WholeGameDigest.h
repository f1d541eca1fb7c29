#pragma once
// What the seeded whole-game replay showed, played and wrote, recorded on x86-64. Every
// build must replay it alike. After a deliberate change to what the game shows, record
// it again: build/tests/replay/zandrel-replay > tests/support/WholeGameDigest.h
#include <cstdint>

namespace testing_support::kept_replay {

inline constexpr uint64_t kFrames = 1768;
// The frames' digest after every 120 frames.
inline constexpr uint64_t kCheckpoints[] = {
    0xeb30555478e5c8c6u, 0x6efb24c75d95de80u, 0x6c7aa9a83816c43cu,
    0x9ae3d29c57ed24f4u, 0x36a4d1e4baade366u, 0x7b94605d85d71769u,
    0x2ac057f49fc17b54u, 0x4f7ecbdd0bb886f3u, 0xf74641cf31a1996cu,
    0x89c58bc69caac86fu, 0xd0b0326b331b1a31u, 0xbc700f9720f30626u,
    0x6ab72cd2a5e304beu, 0xc1a7ae75cdb3a736u,
};
inline constexpr uint64_t kFramesDigest = 0xfeee9906fc198c6fu;
inline constexpr uint64_t kSoundsDigest = 0x07ff404cd0847549u;
inline constexpr uint64_t kFilesDigest = 0x712d5a0210293dcdu;

} // namespace testing_support::kept_replay
