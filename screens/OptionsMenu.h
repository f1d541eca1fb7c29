#pragma once
// The options screen without its drawing: which items it has, which one has the focus, and
// how the player's steps change the values. Up and Down move the focus, round from the last
// item to the first; Left and Right change the value in focus, numbers stopping at their ends
// and choices going round; Enter moves to the next value, round from the last to the first.
#include "shell/OptionValues.h"

#include <vector>

// Controls leads to the controls page (screens/ControlsMenu.h), which holds the aim speed too.
enum class TOptionItem {
    Volume,
    Language,
    Display,
    Scaling,
    Rumble,
    Controls,
    TitleRound,
    OnlineTable,
    Back
};

// The lowest and highest value of an item that is a number: the volume.
struct TOptionRange {
    int lowest = 0;
    int highest = 0;
};
bool IsNumberItem(TOptionItem item);
TOptionRange NumberRange(TOptionItem item);
// A number moved by `direction`, stopping at the range's ends or going round them.
int MovedNumber(int value, int direction, TOptionRange range, bool round);

class TOptionsMenu {
  public:
    // The rumble item is there only while a game controller is connected, the online table's
    // only where a table is named, the title round's only where the game can play recordings
    // (the entry point gives it the way). The first item has the focus.
    TOptionsMenu(bool rumble, bool onlineTable, bool titleRound = false);

    // Shows or hides those items; the focus stays on its item, or goes to the next one when its
    // item goes.
    void Show(bool rumble, bool onlineTable, bool titleRound = false);

    const std::vector<TOptionItem>& Items() const { return FItems; }
    int Focus() const { return FFocus; }
    TOptionItem Focused() const { return FItems[FFocus]; }
    void MoveFocus(int steps);
    void FocusOn(int index);

    // Left (-1) or Right (+1) on the item in focus. False when nothing changed.
    bool Step(TOptionValues& values, int direction) const;
    // Enter on the item in focus: its next value. False on Back and Controls.
    bool Next(TOptionValues& values) const;

  private:
    bool Change(TOptionValues& values, int direction, bool round) const;

    std::vector<TOptionItem> FItems;
    int FFocus = 0;
};
