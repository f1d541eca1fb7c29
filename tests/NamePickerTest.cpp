// The name picker for a game controller: every character of the name rules within reach,
// space, delete and end, and on the name screen only once the pad is used there, editing the
// name as typing does.
#include "screens/NamePicker.h"
#include "screens/NameChars.h"
#include "support/NameScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <set>

using namespace testing_support;
using Kind = TNamePicker::Item::Kind;

namespace {

// The picker's state as a player can tell it: the page and the selected item.
std::pair<int, std::pair<int, int>> Where(const TNamePicker& picker) {
    return {picker.Page(), {picker.Selected().column, picker.Selected().row}};
}

} // namespace

TEST(NamePicker, EveryItemOfBothPagesIsReachableAndTheCharactersAreExactlyTheNameRules) {
    std::set<std::pair<int, std::pair<int, int>>> seen;
    std::set<int> characters;
    size_t items = 0;
    std::queue<TNamePicker> open;
    open.push(TNamePicker());
    seen.insert(Where(open.front()));
    while (!open.empty()) {
        const TNamePicker here = open.front();
        open.pop();
        if (here.Selected().kind == Kind::Character || here.Selected().kind == Kind::Space)
            characters.insert(static_cast<uint8_t>(here.Selected().character));
        std::vector<TNamePicker> next;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            next.push_back(here);
            next.back().Move(dx, dy);
        }
        if (here.Selected().kind == Kind::OtherPage) {
            next.push_back(here);
            std::string name;
            EXPECT_FALSE(next.back().Choose(name));
            EXPECT_EQ(name, "") << "turning the page changes no name";
        }
        for (const TNamePicker& picker : next)
            if (seen.insert(Where(picker)).second) open.push(picker);
    }
    for (int page = 0; page < TNamePicker::Pages; ++page) {
        TNamePicker picker;
        if (page == 1) {
            picker.Move(0, -1);
            picker.Move(1, 0);
            std::string name;
            picker.Choose(name);
        }
        ASSERT_EQ(picker.Page(), page);
        items += picker.Items().size();
    }
    EXPECT_EQ(seen.size(), items);

    std::set<int> rules;
    for (int c = 0; c < 256; ++c)
        if (NameChars[c]) rules.insert(c);
    EXPECT_EQ(characters, rules);
}

TEST(NamePicker, StepsWrapAtTheEdgesAndCrossTheWideItemsInOneStep) {
    TNamePicker picker;
    picker.Move(-1, 0);
    EXPECT_EQ(picker.Selected().character, 'P') << "left of A: the row's last";
    picker.Move(1, 0);
    picker.Move(0, -1);
    EXPECT_EQ(picker.Selected().kind, Kind::Space) << "above the first row: the last";
    for (const Kind kind : {Kind::OtherPage, Kind::Delete, Kind::End, Kind::Space}) {
        picker.Move(1, 0);
        EXPECT_EQ(picker.Selected().kind, kind);
    }
    picker.Move(0, 1);
    EXPECT_EQ(picker.Selected().character, 'A');
}

// The second page: the capitals with diacritics, then the small letters; its last row of
// characters ends short, and a step into it or along it stays on its characters.
TEST(NamePicker, TheSecondPageHoldsTheLettersWithDiacriticsAndItsShortRowIsWalkedAlong) {
    TNamePicker picker;
    picker.Move(0, -1);
    picker.Move(1, 0);
    ASSERT_EQ(picker.Selected().kind, Kind::OtherPage);
    std::string name;
    picker.Choose(name);
    EXPECT_EQ(picker.Page(), 1);
    EXPECT_EQ(picker.Selected().kind, Kind::OtherPage) << "the action stays selected";
    picker.Move(0, 1);
    EXPECT_EQ(static_cast<uint8_t>(picker.Selected().character), 0xC4) << "below it: \u00C4";
    picker.Choose(name);
    EXPECT_EQ(name, "\xC4");

    picker.Move(-4, 0); // the first column
    picker.Move(0, 3);
    picker.Move(-1, 0); // round to the row's last column
    picker.Move(0, 1);  // the short row has no cell there: its last character
    const TNamePicker::Item last = picker.Selected();
    EXPECT_EQ(last.row, 4);
    EXPECT_EQ(static_cast<uint8_t>(last.character), 0x9E) << "\u017E, the last small letter";
    picker.Move(1, 0);
    EXPECT_EQ(picker.Selected().column, 0) << "along the short row, round to its first";

    picker.Move(0, 1);
    picker.Move(1, 0);
    ASSERT_EQ(picker.Selected().kind, Kind::OtherPage);
    picker.Choose(name);
    EXPECT_EQ(picker.Page(), 0);
    picker.Move(0, 1);
    EXPECT_EQ(picker.Selected().character, 'E') << "back on the first page";
}

TEST(NamePicker, ChoosingAddsDeletesAndEndsWithinTheLongestName) {
    TNamePicker picker;
    std::string name(MaxNameLength - 1, 'x');
    EXPECT_FALSE(picker.Choose(name));
    EXPECT_EQ(name, std::string(MaxNameLength - 1, 'x') + "A");
    EXPECT_FALSE(picker.Choose(name));
    EXPECT_EQ(name.size(), MaxNameLength) << "a full name takes no more";
    picker.Move(0, -1);
    picker.Move(2, 0);
    ASSERT_EQ(picker.Selected().kind, Kind::Delete);
    std::string one = "Z";
    EXPECT_FALSE(picker.Choose(one));
    EXPECT_FALSE(picker.Choose(one));
    EXPECT_EQ(one, "");
    picker.Move(1, 0);
    EXPECT_TRUE(picker.Choose(one));
}

namespace {

class NamePickerScreen : public NameScreen {
  protected:
    // A press of one pad control: held for one pass, released for the next.
    void Tap(std::vector<std::function<void()>>& script, int key) {
        script.push_back([this, key] { world.backend.setKey(key, true); });
        script.push_back([this, key] { world.backend.setKey(key, false); });
    }
};

// Differing pixels in the lower part of the picture, where the picker goes.
int PickerAreaDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int different = 0;
    for (int y = 300; y < 480; ++y)
        for (int x = 0; x < 640; ++x) different += a[y * 640 + x] != b[y * 640 + x];
    return different;
}

} // namespace

TEST_F(NamePickerScreen, ThePadEditsTheNameAsTypingDoesOnceItIsUsed) {
    form.FPlayerName.clear();
    std::vector<std::function<void()>> script{[] {}, [] {}};
    Tap(script, vk::PadDown); // shows the picker, and only that
    Tap(script, vk::PadA);    // A
    Tap(script, vk::PadRight);
    Tap(script, vk::PadA); // B
    Tap(script, vk::PadUp);
    Tap(script, vk::PadA); // space
    Tap(script, vk::PadUp);
    Tap(script, vk::PadA); // %
    Tap(script, vk::PadB); // deleted
    Tap(script, vk::PadStickDown);
    Tap(script, vk::PadStickRight);
    Tap(script, vk::PadStickRight);
    Tap(script, vk::PadA); // delete: the space goes
    Tap(script, vk::PadStart);
    Run(script);

    EXPECT_EQ(form.FPlayerName, "AB");
    EXPECT_EQ(passes, script.size() - 1) << "ended by Start, before Enter was held";
    // Unchanged until the pad is used; then the picker stands on the picture.
    EXPECT_EQ(PickerAreaDifference(passFrames[0], passFrames[2]), 0);
    EXPECT_GT(PickerAreaDifference(passFrames[2], passFrames[3]), 10000);

    // Kept as a typed name is.
    form.SaveSettings();
    EXPECT_NE(ReadText(world.folder.path() / "Zandrel.ini").find("Name=AB\n"), std::string::npos);
}

TEST_F(NamePickerScreen, TheOtherPageGivesTheLettersWithDiacritics) {
    form.FPlayerName = "J";
    std::vector<std::function<void()>> script{[] {}};
    Tap(script, vk::PadUp); // shows the picker
    Tap(script, vk::PadUp);
    Tap(script, vk::PadRight);
    Tap(script, vk::PadA); // the other page
    const size_t turned = script.size();
    Tap(script, vk::PadUp); // the short row's last small letter: \u017E
    Tap(script, vk::PadUp); // above it, \u00F1
    for (int i = 0; i < 6; ++i) Tap(script, vk::PadLeft); // round to \u00FC
    Tap(script, vk::PadA);
    Tap(script, vk::PadStart);
    Run(script);
    EXPECT_EQ(form.FPlayerName, "J\xFC");
    EXPECT_GT(PickerAreaDifference(passFrames[turned - 2], passFrames[turned]), 1000)
        << "the grid shows the other page";
}

TEST_F(NamePickerScreen, APressStillHeldFromTheTitleDoesNotChoose) {
    form.FPlayerName = "Ada";
    world.backend.setKey(vk::PadA, true); // A went on from the title picture, still held
    std::vector<std::function<void()>> script{[] {}, [] {}};
    script.push_back([this] { world.backend.setKey(vk::PadA, false); });
    script.push_back([] {});
    Run(script);
    EXPECT_EQ(form.FPlayerName, "Ada");
    EXPECT_EQ(PickerAreaDifference(passFrames[0], passFrames[3]), 0) << "no picker";
}
