#pragma once
// The inputs a player can bind to the game's actions (engine/Controls.h) — keys, mouse buttons
// and a game controller's buttons, by virtual-key code (engine/VirtualKeys.h) — and their names
// in the settings file: SDL's own names for keys and pad buttons (as SDL_GetKeyName and
// SDL_GameControllerGetStringForButton give them: "Left Ctrl", "Return", "F12", "a", "start"),
// "Mouse Left", "Mouse Right" and "Mouse Middle" for the mouse's buttons, which SDL does not
// name. A key of either side (Shift, Ctrl, Alt) is one input, named by its left one; the
// keypad's Enter is Enter.
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The input's name; empty for a code that is no input the player can bind.
std::string_view InputName(int input);

// The input of a name, a pad button's or a key's (or mouse button's), letters compared without
// regard to case as SDL compares them ("a" is the pad's A button and the key A); the right key
// of a pair and "Keypad Enter" name the input of their left key and of Enter.
std::optional<int> InputFromName(std::string_view name, bool padButton);

// Every input the player can bind, keys and mouse buttons first, then the pad's buttons.
const std::vector<int>& BindableInputs();

bool IsBindablePadButton(int input);
// A key or a mouse button the player can bind.
bool IsBindableKey(int input);

} // namespace engine
