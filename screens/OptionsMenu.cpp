#include "screens/OptionsMenu.h"

#include <algorithm>

namespace {

constexpr TOptionItem kAllItems[] = {
    TOptionItem::Volume,     TOptionItem::Language,    TOptionItem::Display,
    TOptionItem::Scaling,    TOptionItem::Rumble,      TOptionItem::AimSpeed,
    TOptionItem::TitleRound, TOptionItem::OnlineTable, TOptionItem::Back,
};

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

// A number moved by `direction`, stopping at the range's ends or going round them.
int Moved(int value, int direction, TOptionRange range, bool round) {
    if (!round) return std::clamp(value + direction, range.lowest, range.highest);
    return range.lowest + Wrap(value + direction - range.lowest, range.highest - range.lowest + 1);
}

} // namespace

bool IsNumberItem(TOptionItem item) {
    return item == TOptionItem::Volume || item == TOptionItem::AimSpeed;
}

TOptionRange NumberRange(TOptionItem item) {
    switch (item) {
    case TOptionItem::Volume: return {0, engine::kFullVolume};
    case TOptionItem::AimSpeed: return {engine::AimSpeed::kSlowest, engine::AimSpeed::kFastest};
    default: return {};
    }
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
    case TOptionItem::AimSpeed: {
        int& number = item == TOptionItem::Volume ? values.volume : values.aimSpeed;
        number = Moved(number, direction, NumberRange(item), round);
        break;
    }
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
    case TOptionItem::Back: break;
    }
    return !(values == before);
}
