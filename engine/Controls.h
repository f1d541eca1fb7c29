#pragma once
// The player's controls: for each of the game's actions up to two keys or mouse buttons and one
// pad button (engine/KeyNames.h), and how they change. Two actions that can be asked for on the
// same screen never share an input: binding one that another action holds gives that action
// the input it replaces, and a change that would leave an action without a key or mouse button
// is refused. Beside the bindings, the mouse's left button fires and its right one reloads in a
// round as long as no action of the round holds them, and the pad's triggers fire and reload
// always (they are axes, not buttons); the left stick aims with the dead zone chosen here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

enum class Action : uint8_t {
    AimLeft,
    AimRight,
    AimUp,
    AimDown,
    Fire,
    Reload,
    Pause,
    EndRound,
    Abandon,
    Options,
    GoOn,
    Skip,
    Quit,
    Daily,
};
constexpr int kActionCount = 14;

// Where an action is asked for: actions that share a screen share no input.
enum ControlScreens : uint8_t {
    kInRound = 1,
    kOnFirstPicture = 2,
    kOnSecondPicture = 4,
};

struct ActionFacts {
    const char* settingsKey; // its keys' names in the settings file: Fire1, Fire2, FirePad
    uint8_t screens;
};
const ActionFacts& FactsOf(Action action);

// An action's inputs by slot: two for keys or mouse buttons, one for a pad button; 0 is none.
constexpr int kKeySlots = 2;
constexpr int kPadSlot = kKeySlots;
constexpr int kSlots = kKeySlots + 1;

struct Binding {
    std::array<int, kSlots> inputs{};
    bool operator==(const Binding&) const = default;
};

// The stick's dead zone in percent of its travel: a choice of 0 ... 30, 15 at first.
struct DeadZone {
    static constexpr int kLeast = 0;
    static constexpr int kMost = 30;
    static constexpr int kStep = 5;
    static constexpr int kDefault = 15;
};

struct Controls {
    std::array<Binding, kActionCount> bindings{};
    int deadZonePercent = DeadZone::kDefault;

    Binding& operator[](Action action) { return bindings[static_cast<size_t>(action)]; }
    const Binding& operator[](Action action) const { return bindings[static_cast<size_t>(action)]; }
    bool operator==(const Controls&) const = default;
};

// The controls as the game has always had them (the pictures show them).
Controls DefaultControls();

// Whether a slot takes the input: a key or mouse button in the first two, a pad button in the
// last.
bool SlotTakes(int slot, int input);

// What a binding did.
struct BindResult {
    enum class Outcome {
        Bound,   // the slot holds the input now
        Swapped, // and `other` holds the input the slot had
        Cleared, // the slot held the input already and is empty now
        Refused, // `other` (possibly the action itself) would have no key or mouse button left
    };
    Outcome outcome = Outcome::Bound;
    std::optional<Action> other;
    bool changed() const { return outcome != Outcome::Refused; }
};

// Binds the input to the action's slot (an input the slot does not take is refused): the input
// moves from another slot of the same action, or from an action that shares a screen, which
// takes the slot's old input in its place; the same input again clears the slot.
BindResult Bind(Controls& controls, Action action, int slot, int input);

// The pads of the other layout, whose A and B (and X and Y) sit the other way round: every pad
// binding with those four buttons swapped.
void SwapFaceButtons(Controls& controls);

// The action of the round that an input does, the mouse's and triggers' own included; none for
// an input that does nothing in a round.
std::optional<Action> RoundActionOf(const Controls& controls, int input);

// Every input of the action: those bound to it, then its own beside the bindings (the mouse's
// buttons and the triggers in a round).
std::vector<int> InputsOf(const Controls& controls, Action action);

// The aiming actions held, told by a machine's own look at an input: the arrow keys' stick
// (engine/StickResponse.h) with whatever keys and pad buttons the player bound to them.
struct AimKeys {
    bool left = false, right = false, up = false, down = false;
};
AimKeys AimKeysHeld(const Controls& controls, const std::function<bool(int input)>& held);

} // namespace engine
