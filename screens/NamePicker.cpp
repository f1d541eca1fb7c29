#include "screens/NamePicker.h"

#include "screens/NameChars.h"

namespace {

// Letters first, then digits, then the rest, each in code order: the way players look for them.
int Group(int code) {
    if (code >= 'A' && code <= 'Z') return 0;
    if (code >= 'a' && code <= 'z') return 1;
    if (code >= '0' && code <= '9') return 2;
    return 3;
}

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

TNamePicker::TNamePicker() {
    for (int group = 0; group <= 3; ++group)
        for (int code = 0; code < 256; ++code) {
            if (!NameChars[code] || code == ' ' || Group(code) != group) continue;
            const int at = static_cast<int>(FItems.size());
            FItems.push_back(
                {Item::Kind::Character, static_cast<char>(code), at % Columns, at / Columns, 1});
        }
    // The characters fill the five rows exactly; the last row holds the three actions.
    const int last = Rows - 1;
    FItems.push_back({Item::Kind::Space, ' ', 0, last, 5});
    FItems.push_back({Item::Kind::Delete, 0, 5, last, 6});
    FItems.push_back({Item::Kind::End, 0, 11, last, 5});
}

int TNamePicker::ItemAt(int column, int row) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
        const Item& item = FItems[i];
        if (item.row == row && column >= item.column && column < item.column + item.span)
            return static_cast<int>(i);
    }
    return static_cast<int>(FItems.size()) - 1; // a cell left empty: end
}

void TNamePicker::Move(int columns, int rows) {
    const Item& from = Selected();
    if (columns != 0) {
        // Across a wide item in one step: from its first or last cell onwards.
        const int edge = columns > 0 ? from.column + from.span - 1 : from.column;
        FColumn = Wrap(edge + columns, Columns);
    }
    const int row = Wrap(from.row + rows, Rows);
    FSelected = ItemAt(FColumn, row);
}

bool TNamePicker::Choose(std::string& name) const {
    const Item& item = Selected();
    switch (item.kind) {
    case Item::Kind::Character:
    case Item::Kind::Space:
        if (name.size() < MaxNameLength) name += item.character;
        return false;
    case Item::Kind::Delete:
        if (!name.empty()) name.pop_back();
        return false;
    case Item::Kind::End: return true;
    }
    return false;
}
