#pragma once
// The keys of the game's virtual-key codes (engine/VirtualKeys.h) on SDL's keyboard.
#include <vector>

namespace platform {

// The SDL scancodes (as plain ints) that count as the key with this virtual-key code; empty for
// codes the game has no use for.
std::vector<int> ScancodesForVirtualKey(int virtualKey);

} // namespace platform
