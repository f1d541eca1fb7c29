#include "screens/OptionsMenu.h"

#include <algorithm>

namespace {

constexpr TOptionItem kAllItems[] = {
    TOptionItem::Volume,     TOptionItem::Language,    TOptionItem::Display,
    TOptionItem::Scaling,    TOptionItem::Rumble,      TOptionItem::Controls,
    TOptionItem::TitleRound, TOptionItem::OnlineTable, TOptionItem::Back,
};

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

int MovedNumber(int value, int direction, TOptionRange range, bool round) {
    if (!round) return std::clamp(value + direction, range.lowest, range.highest);
    return range.lowest + Wrap(value + direction - range.lowest, range.highest - range.lowest + 1);
}

bool IsNumberItem(TOptionItem item) {
    return item == TOptionItem::Volume;
}

TOptionRange NumberRange(TOptionItem item) {
    return item == TOptionItem::Volume ? TOptionRange{0, engine::kFullVolume} : TOptionRange{};
}

TOptionsMenu::TOptionsMenu(bool rumble, bool onlineTable, bool titleRound) {
    Show(rumble, onlineTable, titleRound);
    FFocus = 0;
}

void TOptionsMenu::Show(bool rumble, bool onlineTable, bool titleRound) {
    const TOptionItem focused = FItems.empty() ? kAllItems[0] : Focused();
    FItems.clear();
    FFocus = -1;
    for (TOptionItem item : kAllItems) {
        if (item == TOptionItem::Rumble && !rumble) continue;
        if (item == TOptionItem::OnlineTable && !onlineTable) continue;
        if (item == TOptionItem::TitleRound && !titleRound) continue;
        // The focus stays on its item, or moves on to the one after it when it goes.
        if (FFocus < 0 && item >= focused) FFocus = static_cast<int>(FItems.size());
        FItems.push_back(item);
    }
}

void TOptionsMenu::MoveFocus(int steps) {
    FFocus = Wrap(FFocus + steps, static_cast<int>(FItems.size()));
}

void TOptionsMenu::FocusOn(int index) {
    if (index >= 0 && index < static_cast<int>(FItems.size())) FFocus = index;
}

bool TOptionsMenu::Step(TOptionValues& values, int direction) const {
    return Change(values, direction, false);
}

bool TOptionsMenu::Next(TOptionValues& values) const {
    return Change(values, 1, true);
}

bool TOptionsMenu::Change(TOptionValues& values, int direction, bool round) const {
    const TOptionValues before = values;
    const TOptionItem item = Focused();
    // Choices go round either way: of two, a step is always the other one.
    switch (item) {
    case TOptionItem::Volume:
        values.volume = MovedNumber(values.volume, direction, NumberRange(item), round);
        break;
    case TOptionItem::Language: values.language = LanguageAfter(values.language, direction); break;
    case TOptionItem::Display: values.fullscreen = !values.fullscreen; break;
    case TOptionItem::Scaling:
        values.scaling = values.scaling == engine::Scaling::Sharp ? engine::Scaling::Fill
                                                                  : engine::Scaling::Sharp;
        break;
    case TOptionItem::Rumble: values.rumble = !values.rumble; break;
    case TOptionItem::OnlineTable: values.onlineEnabled = !values.onlineEnabled; break;
    case TOptionItem::TitleRound: {
        // On, silent, off, and round again either way.
        const int next = (static_cast<int>(values.titleRound) + direction + 3) % 3;
        values.titleRound = static_cast<TitleRoundSetting>(next);
        break;
    }
    case TOptionItem::Controls:
    case TOptionItem::Back: break;
    }
    return !(values == before);
}
