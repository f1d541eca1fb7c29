/*
 * Keeps the table of which input does which action, changes it on request, and looks it up in both
 * directions. Bind works on a copy of the bindings and writes it back when no action it touched
 * has lost its last key. RoundActionOf goes from input to action and InputsOf from action to
 * inputs; both read the player's bindings first and then kOwnInputs, so the two must agree on when
 * a binding outranks an action's own input. AimKeysHeld builds on InputsOf.
 */
#include "engine/Controls.h"

#include "engine/KeyNames.h"
#include "engine/VirtualKeys.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint8_t kOnPictures = kOnFirstPicture | kOnSecondPicture;

// Rows stand in the order of Action, because FactsOf indexes by the enumerator's value.
constexpr std::array<ActionFacts, kActionCount> kFacts = {{
    {"AimLeft", kInRound},
    {"AimRight", kInRound},
    {"AimUp", kInRound},
    {"AimDown", kInRound},
    {"Fire", kInRound},
    {"Reload", kInRound},
    {"Pause", kInRound},
    {"EndRound", kInRound},
    {"Abandon", kInRound},
    {"Options", kOnPictures},
    {"GoOn", kOnPictures},
    {"Skip", kOnFirstPicture},
    {"Quit", kOnSecondPicture},
    {"Daily", kOnSecondPicture},
}};

constexpr Action kAllActions[] = {
    Action::AimLeft, Action::AimRight, Action::AimUp,    Action::AimDown, Action::Fire,
    Action::Reload,  Action::Pause,    Action::EndRound, Action::Abandon, Action::Options,
    Action::GoOn,    Action::Skip,     Action::Quit,     Action::Daily,
};

// Abandon (1) and Skip (2) have no bit in common, so both can hold Escape; Options (2 + 4) meets
// Skip on the first picture.
bool ShareAScreen(Action a, Action b) {
    return (FactsOf(a).screens & FactsOf(b).screens) != 0;
}

// Looks at the first two slots alone: a pad button does not count as a key.
bool HasAKey(const Binding& binding) {
    return std::any_of(binding.inputs.begin(), binding.inputs.begin() + kKeySlots,
                       [](int input) { return input != 0; });
}

// The inputs the round's actions have beside their bindings, while no action of the round
// holds them.
struct OwnInput {
    Action action;
    int input;
    // True lets a binding of the round take the input away; false keeps it in InputsOf whatever is
    // bound.
    bool whileUnbound;
};
constexpr OwnInput kOwnInputs[] = {
    {Action::Fire, vk::LeftButton, true},
    {Action::Reload, vk::RightButton, true},
    {Action::Fire, vk::PadRightTrigger, false},
    {Action::Reload, vk::PadLeftTrigger, false},
};

// An input of 0 would match the first empty slot, so callers must rule it out beforehand.
std::optional<Action> BoundInRound(const Controls& controls, int input) {
    for (const Action action : kAllActions) {
        if (!(FactsOf(action).screens & kInRound)) continue;
        const Binding& binding = controls[action];
        if (std::find(binding.inputs.begin(), binding.inputs.end(), input) != binding.inputs.end())
            return action;
    }
    return std::nullopt;
}

} // namespace

const ActionFacts& FactsOf(Action action) {
    return kFacts[static_cast<size_t>(action)];
}

Controls DefaultControls() {
    Controls c;
    c[Action::AimLeft] = {{vk::Left, 0, vk::PadLeft}};
    c[Action::AimRight] = {{vk::Right, 0, vk::PadRight}};
    c[Action::AimUp] = {{vk::Up, 0, vk::PadUp}};
    c[Action::AimDown] = {{vk::Down, 0, vk::PadDown}};
    c[Action::Fire] = {{vk::Control, vk::Return, vk::PadA}};
    c[Action::Reload] = {{vk::R, 0, vk::PadX}};
    c[Action::Pause] = {{vk::P, 0, vk::PadStart}};
    c[Action::EndRound] = {{vk::F12, 0, 0}};
    c[Action::Abandon] = {{vk::Escape, 0, vk::PadBack}};
    c[Action::Options] = {{vk::O, 0, vk::PadY}};
    c[Action::GoOn] = {{vk::Space, vk::Return, vk::PadA}};
    c[Action::Skip] = {{vk::Escape, 0, vk::PadB}};
    c[Action::Quit] = {{vk::Escape, 0, vk::PadB}};
    c[Action::Daily] = {{vk::D, 0, vk::PadX}};
    return c;
}

// Bind relies on this range check before it indexes the slots: anything outside 0 to 2 is refused.
bool SlotTakes(int slot, int input) {
    if (slot == kPadSlot) return IsBindablePadButton(input);
    return slot >= 0 && slot < kKeySlots && IsBindableKey(input);
}

BindResult Bind(Controls& controls, Action action, int slot, int input) {
    BindResult result;
    if (!SlotTakes(slot, input)) {
        result.outcome = BindResult::Outcome::Refused;
        return result;
    }
    Controls changed = controls;
    Binding& binding = changed[action];
    const int old = binding.inputs[static_cast<size_t>(slot)];
    if (old == input) {
        binding.inputs[static_cast<size_t>(slot)] = 0;
        result.outcome = BindResult::Outcome::Cleared;
    } else {
        binding.inputs[static_cast<size_t>(slot)] = input;
        // From another slot of the same action, or from an action sharing a screen: it takes
        // this slot's old input in the place of the one it gives.
        for (const Action other : kAllActions) {
            // Actions on separate screens keep their input: binding Escape to Pause takes it from
            // Abandon but leaves Skip and Quit alone.
            if (other != action && !ShareAScreen(action, other)) continue;
            Binding& giving = changed[other];
            for (size_t s = 0; s < giving.inputs.size(); ++s) {
                // The slot just filled is passed over, or it would get its old input back.
                if (giving.inputs[s] != input || (other == action && s == size_t(slot))) continue;
                // With the defaults, binding R to Fire's first slot hands Control to Reload.
                giving.inputs[s] = old;
                if (other != action) {
                    result.outcome = BindResult::Outcome::Swapped;
                    result.other = other;
                }
            }
        }
    }
    // Checks just the actions this change altered. Binding P to Reload's empty second slot would
    // hand Pause a 0 and leave it without a key, so the result is Refused with Pause as `other`,
    // and `controls` stays as it was.
    for (const Action each : kAllActions)
        if (!(changed[each] == controls[each]) && !HasAKey(changed[each])) {
            result.outcome = BindResult::Outcome::Refused;
            result.other = each;
            return result;
        }
    controls = changed;
    return result;
}

void SwapFaceButtons(Controls& controls) {
    for (Binding& binding : controls.bindings) {
        int& pad = binding.inputs[kPadSlot];
        if (pad == vk::PadA || pad == vk::PadB)
            pad = pad == vk::PadA ? vk::PadB : vk::PadA;
        else if (pad == vk::PadX || pad == vk::PadY)
            pad = pad == vk::PadX ? vk::PadY : vk::PadX;
    }
}

std::optional<Action> RoundActionOf(const Controls& controls, int input) {
    if (input == 0) return std::nullopt;
    // Bindings come first, so a left button bound to Pause pauses and does not fire.
    if (const std::optional<Action> bound = BoundInRound(controls, input)) return bound;
    for (const OwnInput& own : kOwnInputs)
        if (own.input == input) return own.action;
    return std::nullopt;
}

std::vector<int> InputsOf(const Controls& controls, Action action) {
    std::vector<int> inputs;
    for (const int input : controls[action].inputs)
        if (input != 0) inputs.push_back(input);
    // Skips a mouse button that any action of the round holds, which also keeps it from being
    // listed twice when Fire itself holds it.
    for (const OwnInput& own : kOwnInputs)
        if (own.action == action && !(own.whileUnbound && BoundInRound(controls, own.input)))
            inputs.push_back(own.input);
    return inputs;
}

AimKeys AimKeysHeld(const Controls& controls, const std::function<bool(int input)>& held) {
    const auto any = [&](Action action) {
        const std::vector<int> inputs = InputsOf(controls, action);
        return std::any_of(inputs.begin(), inputs.end(), held);
    };
    return {any(Action::AimLeft), any(Action::AimRight), any(Action::AimUp), any(Action::AimDown)};
}

} // namespace engine
