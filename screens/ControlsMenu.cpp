/*
 * Holds where the player is on the controls page and turns steps, choices and presses into changes
 * of the option values the caller passes in. Step, Choose and Press act on the row in FFocus and,
 * for an action, the slot in FSlot; what Choose and Press did is told in FLine. Choosing an
 * action's slot only sets FWaiting, and a later Press does the binding. The other methods do not
 * look at FWaiting, so while it is set the caller must send nothing but Press.
 */
#include "screens/ControlsMenu.h"

#include "engine/KeyNames.h"
#include "engine/VirtualKeys.h"

namespace {

// In C++ the remainder of a negative value is negative, hence the added count: Wrap(-1, 3) goes
// -1, 2, 2, and Wrap(3, 3) gives 0.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

constexpr TOptionRange kAimSpeeds{engine::AimSpeed::kSlowest, engine::AimSpeed::kFastest};
// The dead zone in its steps: 0 ... 6 for 0 ... 30 %.
constexpr TOptionRange kDeadZoneSteps{0, engine::DeadZone::kMost / engine::DeadZone::kStep};

} // namespace

TControlsMenu::TControlsMenu() {
    using Kind = TControlsRow::Kind;
    for (const Kind kind : {Kind::AimSpeed, Kind::DeadZone, Kind::HoldToFire, Kind::AutoReload})
        FRows.push_back({kind});
    for (int a = 0; a < engine::kActionCount; ++a)
        FRows.push_back({Kind::Action, static_cast<engine::Action>(a)});
    for (const Kind kind : {Kind::SwapFaceButtons, Kind::Defaults, Kind::Back})
        FRows.push_back({kind});
}

// A move of 0 steps keeps the foot line, so a key that only changes a value does not wipe the last
// message.
void TControlsMenu::MoveFocus(int steps) {
    if (steps != 0) FLine = {};
    FFocus = Wrap(FFocus + steps, static_cast<int>(FRows.size()));
}

// A row outside the page is ignored; a slot out of range still lets the row change but keeps the
// old slot.
void TControlsMenu::FocusOn(int row, int slot) {
    if (row < 0 || row >= static_cast<int>(FRows.size())) return;
    if (row != FFocus) FLine = {};
    FFocus = row;
    if (slot >= 0 && slot < engine::kSlots) FSlot = slot;
}

void TControlsMenu::Step(TOptionValues& values, int direction) {
    using Kind = TControlsRow::Kind;
    engine::Controls& controls = values.controls;
    switch (Focused().kind) {
    case Kind::AimSpeed:
        values.aimSpeed = MovedNumber(values.aimSpeed, direction, kAimSpeeds, false);
        break;
    case Kind::DeadZone:
        // Counted in whole steps: with steps of 5, 15 % is step 3, one to the right is step 4,
        // stored as 20 %.
        controls.deadZonePercent = MovedNumber(controls.deadZonePercent / engine::DeadZone::kStep,
                                               direction, kDeadZoneSteps, false) *
                                   engine::DeadZone::kStep;
        break;
    case Kind::HoldToFire: values.holdToFire = !values.holdToFire; break;
    case Kind::AutoReload: values.autoReload = !values.autoReload; break;
    case Kind::Action: FSlot = Wrap(FSlot + direction, engine::kSlots); break;
    default: break;
    }
}

bool TControlsMenu::Choose(TOptionValues& values) {
    using Kind = TControlsRow::Kind;
    switch (Focused().kind) {
    case Kind::AimSpeed:
        values.aimSpeed = MovedNumber(values.aimSpeed, 1, kAimSpeeds, true);
        return true;
    case Kind::DeadZone:
        values.controls.deadZonePercent =
            MovedNumber(values.controls.deadZonePercent / engine::DeadZone::kStep, 1,
                        kDeadZoneSteps, true) *
            engine::DeadZone::kStep;
        return true;
    case Kind::HoldToFire:
    case Kind::AutoReload: Step(values, 1); return true;
    case Kind::Action:
        FWaiting = true;
        FLine = {FSlot == engine::kPadSlot ? TControlsLine::Kind::WaitingForPad
                                           : TControlsLine::Kind::WaitingForKey,
                 Focused().action};
        return true;
    case Kind::SwapFaceButtons:
        engine::SwapFaceButtons(values.controls);
        FLine = {TControlsLine::Kind::FaceButtonsSwapped};
        return true;
    case Kind::Defaults: {
        // The bindings as at first; the dead zone and the rest stay as chosen.
        const int deadZone = values.controls.deadZonePercent;
        values.controls = engine::DefaultControls();
        values.controls.deadZonePercent = deadZone;
        FLine = {TControlsLine::Kind::DefaultsBack};
        return true;
    }
    case Kind::Back: return false;
    }
    return true;
}

void TControlsMenu::Press(TOptionValues& values, int input) {
    if (!FWaiting) return;
    const bool padSlot = FSlot == engine::kPadSlot;
    // Tested before the slot is asked, so Escape can never be bound here. A pad's B and Back
    // cancel only for a key's slot; on the pad slot they go on to SlotTakes.
    const bool cancel =
        input == vk::Escape || (!padSlot && (input == vk::PadB || input == vk::PadBack));
    if (cancel) {
        FWaiting = false;
        FLine = {};
        return;
    }
    if (!engine::SlotTakes(FSlot, input)) return; // waiting on for one it takes
    FWaiting = false;
    const engine::Action action = Focused().action;
    // Read before Bind writes the slot: after a swap this is what the other action has been given,
    // and the foot line names it.
    const int old = values.controls[action].inputs[static_cast<size_t>(FSlot)];
    const engine::BindResult result = engine::Bind(values.controls, action, FSlot, input);
    using Outcome = engine::BindResult::Outcome;
    switch (result.outcome) {
    case Outcome::Bound: FLine = {TControlsLine::Kind::Bound, action, input}; break;
    case Outcome::Swapped:
        FLine = {TControlsLine::Kind::Swapped, action, input, result.other, old};
        break;
    case Outcome::Cleared: FLine = {TControlsLine::Kind::Cleared, action}; break;
    // The action told is the one that would be left without a key, or the focused one if Bind
    // names none.
    case Outcome::Refused:
        FLine = {TControlsLine::Kind::Refused, result.other.value_or(action), input};
        break;
    }
}
