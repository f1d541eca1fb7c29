#pragma once
// What the seeded whole-game replay showed, played and wrote, recorded on x86-64. Every
// build must replay it alike. After a deliberate change to what the game shows, record
// it again: build/tests/replay/zandrel-replay > tests/support/WholeGameDigest.h
#include <cstdint>

namespace testing_support::kept_replay {

inline constexpr uint64_t kFrames = 1768;
// The frames' digest after every 120 frames.
inline constexpr uint64_t kCheckpoints[] = {
    0x02919ddb04ceacf0u, 0x865c1e5b5d603be7u, 0xcba68c5d48de6b92u,
    0xc4999b2af67b5496u, 0xb300259ee076eca6u, 0x6ee03bcfe8f08450u,
    0xfc1a3062685578f4u, 0xb73d323e1fcf6a30u, 0x362ccd75577bf945u,
    0xbeb57dfe669dd3c4u, 0x8f7011ed7b4e089du, 0x99f3b376de93067cu,
    0x8d83bbcde7a97d83u, 0x480570794d1f5163u,
};
inline constexpr uint64_t kFramesDigest = 0xf0501e66b378fc29u;
inline constexpr uint64_t kSoundsDigest = 0x07ff404cd0847549u;
inline constexpr uint64_t kFilesDigest = 0x712d5a0210293dcdu;

} // namespace testing_support::kept_replay
