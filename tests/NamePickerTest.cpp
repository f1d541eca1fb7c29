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

TEST(NamePicker, EveryItemIsReachableAndTheCharactersAreExactlyTheNameRules) {
    const TNamePicker start;
    std::set<std::pair<int, int>> seen; // items by their first cell
    std::queue<TNamePicker> open;
    open.push(start);
    seen.insert({start.Selected().column, start.Selected().row});
    while (!open.empty()) {
        const TNamePicker here = open.front();
        open.pop();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            TNamePicker next = here;
            next.Move(dx, dy);
            if (seen.insert({next.Selected().column, next.Selected().row}).second) open.push(next);
        }
    }
    EXPECT_EQ(seen.size(), start.Items().size());

    std::set<int> characters;
    for (const TNamePicker::Item& item : start.Items())
        if (item.kind != Kind::Delete && item.kind != Kind::End)
            characters.insert(static_cast<uint8_t>(item.character));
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
    picker.Move(1, 0);
    EXPECT_EQ(picker.Selected().kind, Kind::Delete);
    picker.Move(1, 0);
    EXPECT_EQ(picker.Selected().kind, Kind::End);
    picker.Move(1, 0);
    EXPECT_EQ(picker.Selected().kind, Kind::Space);
    picker.Move(0, 1);
    EXPECT_EQ(picker.Selected().character, 'A');
}

TEST(NamePicker, ChoosingAddsDeletesAndEndsWithinTheLongestName) {
    TNamePicker picker;
    std::string name(MaxNameLength - 1, 'x');
    EXPECT_FALSE(picker.Choose(name));
    EXPECT_EQ(name, std::string(MaxNameLength - 1, 'x') + "A");
    EXPECT_FALSE(picker.Choose(name));
    EXPECT_EQ(name.size(), MaxNameLength) << "a full name takes no more";
    picker.Move(0, -1);
    picker.Move(1, 0);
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
