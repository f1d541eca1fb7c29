#pragma once
// What the seeded whole-game replay showed, played and wrote, recorded on x86-64. Every
// build must replay it alike. After a deliberate change to what the game shows, record
// it again: build/tests/replay/zandrel-replay > tests/support/WholeGameDigest.h
#include <cstdint>

namespace testing_support::kept_replay {

inline constexpr uint64_t kFrames = 1768;
// The frames' digest after every 120 frames.
inline constexpr uint64_t kCheckpoints[] = {
    0xf4fd882af594dc30u, 0xaf79e30137274f07u, 0x2bad5ec121de2330u,
    0x96234dc764d2aa01u, 0xe50beaf6d47287b1u, 0x576ad8728311203du,
    0xab7a54cfbc1a342cu, 0xcf648de998cfa2e6u, 0x7a536a7a462ca109u,
    0x85fac8d536e65e2au, 0x2b64d7bdbbbfdcdau, 0xbc7acf8400dda832u,
    0xc56a7299d3d1c562u, 0xcd4d402059bda5bau,
};
inline constexpr uint64_t kFramesDigest = 0xcf743fb433909e1au;
inline constexpr uint64_t kSoundsDigest = 0x07ff404cd0847549u;
inline constexpr uint64_t kFilesDigest = 0x712d5a0210293dcdu;

} // namespace testing_support::kept_replay
