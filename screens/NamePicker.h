#pragma once
// The arcade picker of the name screen, for a game controller: every character a name may
// hold (screens/NameChars.h) in a grid of two pages, the first with the letters A to Z, the
// digits and the signs, the second with the letters with diacritics; under it space, the other
// page, delete and end. The D-pad or the stick moves through it, wrapping at the edges; choosing
// an item edits the name as typing does.
#include <string>
#include <vector>

class TNamePicker {
  public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 6; // five rows of characters, then the actions
    static constexpr int Pages = 2;

    struct Item {
        enum class Kind { Character, Space, OtherPage, Delete, End };
        Kind kind = Kind::Character;
        char character = 0; // Windows-1252, for Character
        int column = 0;     // its first cell
        int row = 0;
        int span = 1; // cells wide
    };

    TNamePicker();

    // The items of the page shown, the actions included.
    const std::vector<Item>& Items() const { return FItems; }
    const Item& Selected() const { return FItems[FSelected]; }
    int Page() const { return FPage; }
    // One step on the grid; a step off an edge comes in at the other one.
    void Move(int columns, int rows);
    // Applies the selected item to the name: adds its character (up to the name's longest),
    // deletes the last one, turns to the other page, or says that the name is finished.
    bool Choose(std::string& name);

  private:
    void ShowPage(int page);
    int ItemAt(int column, int row) const;

    std::vector<Item> FItems;
    int FPage = 0;
    int FSelected = 0;
    int FColumn = 0; // the cell the player aims at, kept across the wide items
};
