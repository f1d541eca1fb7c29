#include "engine/KeyNames.h"

#include "engine/VirtualKeys.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct Named {
    int input;
    const char* name;
};

// The keys by virtual-key code and SDL's name, on SDL's US keyboard layout for the signs; the
// system's own keys (the Windows key, Print Screen) and the display's (Alt+Enter's Enter is
// Enter all the same) are left to the system.
constexpr Named kNamedKeys[] = {
    {vk::Back, "Backspace"},
    {vk::Tab, "Tab"},
    {vk::Return, "Return"},
    {vk::Shift, "Left Shift"},
    {vk::Control, "Left Ctrl"},
    {vk::Alt, "Left Alt"},
    {0x13, "Pause"},
    {0x14, "CapsLock"},
    {vk::Escape, "Escape"},
    {vk::Space, "Space"},
    {0x21, "PageUp"},
    {0x22, "PageDown"},
    {0x23, "End"},
    {0x24, "Home"},
    {vk::Left, "Left"},
    {vk::Up, "Up"},
    {vk::Right, "Right"},
    {vk::Down, "Down"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x6A, "Keypad *"},
    {0x6B, "Keypad +"},
    {0x6D, "Keypad -"},
    {0x6E, "Keypad ."},
    {0x6F, "Keypad /"},
    {0x90, "Numlock"},
    {0x91, "ScrollLock"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
    {0xE2, "<"},
};

constexpr Named kMouseButtons[] = {
    {vk::LeftButton, "Mouse Left"},
    {vk::RightButton, "Mouse Right"},
    {vk::MiddleButton, "Mouse Middle"},
};

// The triggers and the stick's directions are axes, which SDL does not name as buttons: the
// triggers fire and reload as they always did (engine/Controls.h).
constexpr Named kPadButtons[] = {
    {vk::PadA, "a"},
    {vk::PadB, "b"},
    {vk::PadX, "x"},
    {vk::PadY, "y"},
    {vk::PadBack, "back"},
    {vk::PadStart, "start"},
    {vk::PadLeftStickButton, "leftstick"},
    {vk::PadRightStickButton, "rightstick"},
    {vk::PadLeftShoulder, "leftshoulder"},
    {vk::PadRightShoulder, "rightshoulder"},
    {vk::PadUp, "dpup"},
    {vk::PadDown, "dpdown"},
    {vk::PadLeft, "dpleft"},
    {vk::PadRight, "dpright"},
};

// Names read as another key's: the right key of a pair, the keypad's Enter.
constexpr Named kAlsoNamed[] = {
    {vk::Shift, "Right Shift"},
    {vk::Control, "Right Ctrl"},
    {vk::Alt, "Right Alt"},
    {vk::Return, "Keypad Enter"},
};

// Letters, digits, the keypad's digits and the function keys, named as SDL names them.
std::string CountedName(int input) {
    if ((input >= 'A' && input <= 'Z') || (input >= '0' && input <= '9'))
        return std::string(1, static_cast<char>(input));
    if (input >= 0x60 && input <= 0x69) return "Keypad " + std::to_string(input - 0x60);
    if (input >= 0x70 && input <= 0x87) return "F" + std::to_string(input - 0x70 + 1);
    return {};
}

struct Table {
    std::vector<int> inputs;
    std::vector<std::string> names; // by input, empty for none
};

const Table& Names() {
    static const Table table = [] {
        Table t;
        t.names.resize(256);
        const auto add = [&t](int input, std::string name) {
            t.inputs.push_back(input);
            t.names[static_cast<size_t>(input)] = std::move(name);
        };
        for (const Named& key : kMouseButtons) add(key.input, key.name);
        for (int input = 1; input < 256; ++input) {
            if (std::string counted = CountedName(input); !counted.empty()) {
                add(input, std::move(counted));
                continue;
            }
            for (const Named& key : kNamedKeys)
                if (key.input == input) add(input, key.name);
        }
        for (const Named& button : kPadButtons) add(button.input, button.name);
        return t;
    }();
    return table;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string_view InputName(int input) {
    if (input <= 0 || input > 255) return {};
    return Names().names[static_cast<size_t>(input)];
}

std::optional<int> InputFromName(std::string_view name, bool padButton) {
    if (name.empty()) return std::nullopt;
    for (const int input : Names().inputs)
        if (vk::IsPadKey(input) == padButton &&
            SameIgnoringCase(Names().names[static_cast<size_t>(input)], name))
            return input;
    if (padButton) return std::nullopt;
    for (const Named& other : kAlsoNamed)
        if (SameIgnoringCase(other.name, name)) return other.input;
    return std::nullopt;
}

const std::vector<int>& BindableInputs() {
    return Names().inputs;
}

bool IsBindablePadButton(int input) {
    return vk::IsPadKey(input) && !InputName(input).empty();
}

bool IsBindableKey(int input) {
    return !vk::IsPadKey(input) && !InputName(input).empty();
}

} // namespace engine
