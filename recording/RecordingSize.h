#pragma once
// The largest recording any reader takes, in bytes (a 90-second round takes 5 to 15 KB): the
// game's own readers, the unsent rounds' queue and the score service.
#include <cstddef>

namespace recording {

inline constexpr size_t kLargestRecording = 1 << 20;

} // namespace recording
