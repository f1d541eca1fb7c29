#include "screens/NamePicker.h"

#include "screens/NameChars.h"

#include <algorithm>

namespace {

// The first page: letters first, then digits, then the rest, each in code order: the way
// players look for them.
int Group(int code) {
    if (code >= 'A' && code <= 'Z') return 0;
    if (code >= 'a' && code <= 'z') return 1;
    if (code >= '0' && code <= '9') return 2;
    return 3;
}

std::vector<int> FirstPage() {
    std::vector<int> codes;
    for (int group = 0; group <= 3; ++group)
        for (int code = 0; code < 256; ++code)
            if (NameChars[code] && !NameLettersWithDiacritics[code] && code != ' ' &&
                Group(code) == group)
                codes.push_back(code);
    return codes;
}

// The second page: the capitals with diacritics, then the small letters, each in the order of
// the code page, Š, Œ, Ž and Ÿ (which Windows-1252 keeps apart from the others) after them.
std::vector<int> SecondPage() {
    std::vector<int> capitals, smalls;
    for (int code = 0xC0; code <= 0xFF; ++code)
        if (NameLettersWithDiacritics[code]) (code < 0xDF ? capitals : smalls).push_back(code);
    capitals.insert(capitals.end(), {0x8A, 0x8C, 0x8E, 0x9F}); // Š Œ Ž Ÿ
    smalls.insert(smalls.end(), {0x9A, 0x9C, 0x9E});           // š œ ž
    capitals.insert(capitals.end(), smalls.begin(), smalls.end());
    return capitals;
}

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

TNamePicker::TNamePicker() {
    ShowPage(0);
}

void TNamePicker::ShowPage(int page) {
    FPage = page;
    FItems.clear();
    for (const int code : page == 0 ? FirstPage() : SecondPage()) {
        const int at = static_cast<int>(FItems.size());
        FItems.push_back(
            {Item::Kind::Character, static_cast<char>(code), at % Columns, at / Columns, 1});
    }
    const int last = Rows - 1;
    FItems.push_back({Item::Kind::Space, ' ', 0, last, 4});
    FItems.push_back({Item::Kind::OtherPage, 0, 4, last, 4});
    FItems.push_back({Item::Kind::Delete, 0, 8, last, 4});
    FItems.push_back({Item::Kind::End, 0, 12, last, 4});
}

int TNamePicker::ItemAt(int column, int row) const {
    // The item on that cell; on a row that ends short of it, the row's last.
    int found = -1;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const Item& item = FItems[i];
        if (item.row != row || item.column > column) continue;
        found = static_cast<int>(i);
        if (column < item.column + item.span) break;
    }
    return found;
}

void TNamePicker::Move(int columns, int rows) {
    if (columns != 0) {
        // Along the row item by item, across a wide item in one step.
        std::vector<int> row;
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].row == Selected().row) row.push_back(static_cast<int>(i));
        const int at = static_cast<int>(std::find(row.begin(), row.end(), FSelected) - row.begin());
        FSelected = row[Wrap(at + columns, static_cast<int>(row.size()))];
        FColumn = columns > 0 ? Selected().column : Selected().column + Selected().span - 1;
    }
    if (rows != 0) FSelected = ItemAt(FColumn, Wrap(Selected().row + rows, Rows));
}

bool TNamePicker::Choose(std::string& name) {
    const Item& item = Selected();
    switch (item.kind) {
    case Item::Kind::Character:
    case Item::Kind::Space:
        if (name.size() < MaxNameLength) name += item.character;
        return false;
    case Item::Kind::OtherPage: {
        // The same action stays selected on the other page.
        ShowPage(1 - FPage);
        FSelected = static_cast<int>(FItems.size()) - 3;
        return false;
    }
    case Item::Kind::Delete:
        if (!name.empty()) name.pop_back();
        return false;
    case Item::Kind::End: return true;
    }
    return false;
}
