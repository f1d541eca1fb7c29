#pragma once
// The controls page without its drawing: its rows (the aim speed, the stick's dead zone, hold to
// fire and auto-reload, then every action with its two keys and its pad button, the other pad
// layout, the defaults and Back), the focus on a row and on one of an action's three slots, and
// what the player's steps do. Up and Down move between the rows, round from the last to the
// first; Left and Right change a value, or move between an action's slots; Enter chooses: the
// next value, the defaults, the other layout, or, on an action's slot, waits for the next
// press, which is bound there (Escape, or a pad's B or Back for a key's slot, cancels).
#include "engine/Controls.h"
#include "screens/OptionsMenu.h"
#include "shell/OptionValues.h"

#include <optional>
#include <vector>

struct TControlsRow {
    enum class Kind {
        AimSpeed,
        DeadZone,
        HoldToFire,
        AutoReload,
        Action,
        SwapFaceButtons,
        Defaults,
        Back
    };
    Kind kind = Kind::Back;
    engine::Action action = engine::Action::Fire; // for Action
    bool operator==(const TControlsRow&) const = default;
};

// What the page says in the line at its foot.
struct TControlsLine {
    enum class Kind {
        Hint,
        WaitingForKey,
        WaitingForPad,
        Bound,
        Swapped,
        Refused,
        Cleared,
        DefaultsBack,
        FaceButtonsSwapped
    };
    Kind kind = Kind::Hint;
    engine::Action action = engine::Action::Fire; // the action chosen, or the one refused
    int input = 0;                                // the input bound
    std::optional<engine::Action> other;          // the action it came from
    int given = 0;                                // what that one has in its place
    bool operator==(const TControlsLine&) const = default;
};

class TControlsMenu {
  public:
    TControlsMenu();

    const std::vector<TControlsRow>& Rows() const { return FRows; }
    int Focus() const { return FFocus; }
    // The slot in focus on an action's row: 0 and 1 its keys, engine::kPadSlot its pad button.
    int Slot() const { return FSlot; }
    const TControlsRow& Focused() const { return FRows[FFocus]; }
    const TControlsLine& Line() const { return FLine; }
    bool Waiting() const { return FWaiting; }

    void MoveFocus(int steps);
    void FocusOn(int row, int slot);
    // Left (-1) or Right (+1): a value's next one, stopping at the ends, or the next slot.
    void Step(TOptionValues& values, int direction);
    // Enter: false on Back, which leaves the page.
    bool Choose(TOptionValues& values);
    // While waiting: a key, mouse button or pad button pressed. Those the slot does not take are
    // passed over; Escape, and a pad's B or Back on a key's slot, cancel.
    void Press(TOptionValues& values, int input);

  private:
    std::vector<TControlsRow> FRows;
    int FFocus = 0;
    int FSlot = 0;
    bool FWaiting = false;
    TControlsLine FLine;
};
