#pragma once
// The keys of the game's virtual-key codes (engine/VirtualKeys.h) on SDL's keyboard: the key a
// press reports, and the keys whose state holds a code.
#include <vector>

namespace platform {

// The SDL scancodes (as plain ints) that count as the key with this virtual-key code, on the
// keyboard's layout as SDL knows it; empty for codes that are no key.
std::vector<int> ScancodesForVirtualKey(int virtualKey);

// The virtual-key code of a key SDL reports pressed (an SDL keycode, as a plain int); 0 for a
// key the game has no code for. Either Shift, Ctrl or Alt is the one code, as is either Enter.
int VirtualKeyOfKeycode(int keycode);

// The SDL keycode that stands for a virtual-key code (its left key for Shift, Ctrl and Alt); 0
// for codes that are no key.
int KeycodeOfVirtualKey(int virtualKey);

// The virtual-key code of a game controller's button (an SDL_GameControllerButton), and back;
// 0 and -1 for none.
int VirtualKeyOfPadButton(int button);
int PadButtonOfVirtualKey(int virtualKey);

} // namespace platform
