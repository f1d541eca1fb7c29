#pragma once
// What the seeded whole-game replay showed, played and wrote, recorded on x86-64. Every
// build must replay it alike. After a deliberate change to what the game shows, record
// it again: build/tests/zandrel-replay > tests/support/WholeGameDigest.h
#include <cstdint>

namespace testing_support::kept_replay {

inline constexpr uint64_t kFrames = 1768;
// The frames' digest after every 120 frames.
inline constexpr uint64_t kCheckpoints[] = {
    0x268ad1888edb8115u, 0xac800d0f8ce8f77cu, 0xb3b01b3681f59122u,
    0xbab93175cfc9f9abu, 0x251305f1a5a7805fu, 0xdcef3ca4bd53efc5u,
    0x1b06a8bb7ffa90b3u, 0xfbcff25d17ded143u, 0x44f9766c57d357f7u,
    0x5d4e96be2ecf9c22u, 0x07442343d4fc2030u, 0xb2713156fde5e5bbu,
    0xa85a6315644295c0u, 0x78111baadbf87911u,
};
inline constexpr uint64_t kFramesDigest = 0x47c09084a16200edu;
inline constexpr uint64_t kSoundsDigest = 0x07ff404cd0847549u;
inline constexpr uint64_t kFilesDigest = 0x712d5a0210293dcdu;

} // namespace testing_support::kept_replay
