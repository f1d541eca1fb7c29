// The options screen's controls page: what each step does to the page's model (bind, swap,
// refuse, cancel, the defaults, the other pad layout, the values beside the bindings), and the
// page itself with each device alone, up to the settings file it leaves.
#include "screens/ControlsMenu.h"
#include "shell/SettingsFile.h"
#include "support/GameFixture.h"
#include "support/PassSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

using namespace testing_support;
using engine::Action;
using engine::HeadlessBackend;
using Line = TControlsLine::Kind;
using Row = TControlsRow::Kind;

namespace {

// The page's rows: four values, fourteen actions, then the other layout, the defaults, Back.
constexpr int kFireRow = 4 + static_cast<int>(Action::Fire);

TControlsMenu FocusedOn(int row, int slot) {
    TControlsMenu menu;
    menu.FocusOn(row, slot);
    return menu;
}

} // namespace

TEST(ControlsMenu, RowsAndTheirValues) {
    TControlsMenu menu;
    ASSERT_EQ(menu.Rows().size(), 21u);
    EXPECT_EQ(menu.Rows()[kFireRow], (TControlsRow{Row::Action, Action::Fire}));
    EXPECT_EQ(menu.Rows().back().kind, Row::Back);
    menu.MoveFocus(-1);
    EXPECT_EQ(menu.Focused().kind, Row::Back) << "up from the first: the last";

    TOptionValues values;
    menu.FocusOn(0, 0); // the aim speed
    menu.Step(values, +1);
    menu.Step(values, +1);
    menu.Step(values, +1);
    EXPECT_EQ(values.aimSpeed, 5) << "stops at its end";
    EXPECT_TRUE(menu.Choose(values));
    EXPECT_EQ(values.aimSpeed, 1) << "Enter goes round";
    menu.FocusOn(1, 0); // the dead zone, in steps of 5 %
    menu.Step(values, -1);
    EXPECT_EQ(values.controls.deadZonePercent, 10);
    for (int i = 0; i < 9; ++i) menu.Step(values, +1);
    EXPECT_EQ(values.controls.deadZonePercent, 30);
    menu.FocusOn(2, 0);
    EXPECT_TRUE(menu.Choose(values));
    EXPECT_TRUE(values.holdToFire);
    menu.FocusOn(3, 0);
    menu.Step(values, -1);
    EXPECT_TRUE(values.autoReload);
    menu.FocusOn(kFireRow, 0);
    menu.Step(values, -1);
    EXPECT_EQ(menu.Slot(), engine::kPadSlot) << "Left from the first slot: the pad's";
}

// A choice on an action's slot waits for the next press, which binds, swaps, clears or is
// refused, and says so; presses the slot does not take are passed over.
TEST(ControlsMenu, WaitsForAPressAndSaysWhatItDid) {
    struct Case {
        const char* label;
        int row, slot;
        std::vector<int> presses;
        TControlsLine line;
        std::array<int, engine::kSlots> fire; // the fire row afterwards
    };
    const Case cases[] = {
        {"bound",
         kFireRow,
         0,
         {'F'},
         {Line::Bound, Action::Fire, 'F'},
         {{'F', vk::Return, vk::PadA}}},
        {"a pad button waits on for a key",
         kFireRow,
         0,
         {vk::PadX, vk::MiddleButton},
         {Line::Bound, Action::Fire, vk::MiddleButton},
         {{vk::MiddleButton, vk::Return, vk::PadA}}},
        {"swapped",
         kFireRow,
         1,
         {'R'},
         {Line::Swapped, Action::Fire, 'R', Action::Reload, vk::Return},
         {{vk::Control, 'R', vk::PadA}}},
        {"refused",
         kFireRow + 1,
         1,
         {vk::F12},
         {Line::Refused, Action::EndRound, vk::F12},
         {{vk::Control, vk::Return, vk::PadA}}},
        {"cleared",
         kFireRow,
         1,
         {vk::Return},
         {Line::Cleared, Action::Fire},
         {{vk::Control, 0, vk::PadA}}},
        {"Escape cancels",
         kFireRow,
         0,
         {vk::Escape, 'F'},
         {Line::Hint},
         {{vk::Control, vk::Return, vk::PadA}}},
        {"B cancels a key's slot",
         kFireRow,
         1,
         {vk::PadB},
         {Line::Hint},
         {{vk::Control, vk::Return, vk::PadA}}},
        {"but binds the pad's",
         kFireRow,
         engine::kPadSlot,
         {'F', vk::PadB},
         {Line::Bound, Action::Fire, vk::PadB},
         {{vk::Control, vk::Return, vk::PadB}}},
    };
    for (const Case& c : cases) {
        TControlsMenu menu = FocusedOn(c.row, c.slot);
        TOptionValues values;
        ASSERT_TRUE(menu.Choose(values));
        EXPECT_TRUE(menu.Waiting()) << c.label;
        EXPECT_EQ(menu.Line().kind,
                  c.slot == engine::kPadSlot ? Line::WaitingForPad : Line::WaitingForKey)
            << c.label;
        for (const int press : c.presses) menu.Press(values, press);
        EXPECT_FALSE(menu.Waiting()) << c.label;
        EXPECT_EQ(menu.Line(), c.line) << c.label;
        EXPECT_EQ(values.controls[Action::Fire].inputs, c.fire) << c.label;
    }
}

TEST(ControlsMenu, TheDefaultsAndTheOtherLayout) {
    TOptionValues values;
    TControlsMenu menu = FocusedOn(kFireRow, 0);
    menu.Choose(values);
    menu.Press(values, 'F');
    values.controls.deadZonePercent = 5;
    menu.FocusOn(18, 0);
    EXPECT_EQ(menu.Focused().kind, Row::SwapFaceButtons);
    menu.Choose(values);
    EXPECT_EQ(menu.Line().kind, Line::FaceButtonsSwapped);
    EXPECT_EQ(values.controls[Action::Fire].inputs[engine::kPadSlot], vk::PadB);
    EXPECT_EQ(values.controls[Action::GoOn].inputs[engine::kPadSlot], vk::PadB);
    menu.FocusOn(19, 0);
    menu.Choose(values);
    EXPECT_EQ(menu.Line().kind, Line::DefaultsBack);
    EXPECT_EQ(values.controls.bindings, engine::DefaultControls().bindings);
    EXPECT_EQ(values.controls.deadZonePercent, 5) << "the dead zone stays as chosen";
    menu.FocusOn(20, 0);
    EXPECT_FALSE(menu.Choose(values)) << "Back leaves the page";
}

// --- the page -------------------------------------------------------------------------------

namespace {

Steps Taps(int key, int times) {
    Steps steps;
    for (int i = 0; i < times; ++i) {
        const Steps tap = Tap(key);
        steps.insert(steps.end(), tap.begin(), tap.end());
    }
    return steps;
}

// A click at a point of the page (or of the options page under it).
Steps Click(TPoint at, engine::MouseButtonCode button = engine::MouseButtonCode::Left) {
    return {[at, button](HeadlessBackend& b) {
                b.movePointer(at.X, at.Y);
                b.click(button);
            },
            [](HeadlessBackend&) {}};
}

// The middle of a page row's slot, and of the options page's Controls row (the fifth).
TPoint Slot(int row, int slot) {
    return {232 + 124 * slot + 40, 46 + 18 * row + 9};
}
constexpr TPoint kControlsItem{300, 92 + 40 * 4};

struct PageCase {
    const char* label;
    Steps steps; // from the options page's first pass
    std::array<int, engine::kSlots> fire;
    const char* kept; // the settings file afterwards
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.label;
}

class ControlsPageByDevice : public ::testing::TestWithParam<PageCase> {
  protected:
    // Opens the options from the first title picture with O and runs the steps, a pass each;
    // once they are used up, Escape is held until the picture is back.
    void Run(const Steps& steps) {
        TAAForm& form = *world.form;
        HeadlessBackend& backend = world.backend;
        backend.reportsKeyPresses = true; // as the SDL backend reports every key pressed
        form.ShowTitlePicture("Title1");
        backend.setKey(vk::O, true);
        const uint64_t base = backend.presentCount();
        bool open = true;
        backend.onPresent = [&](const HeadlessBackend::PresentedFrame&) {
            const uint64_t pass = backend.presentCount() - base;
            if (!open) return;
            if (pass == 1) backend.setKey(vk::O, false);
            if (pass <= steps.size())
                steps[pass - 1](backend);
            else if (pass % 4 == 0)
                backend.holdKeyAt(backend.virtualMs(), vk::Escape, 10);
        };
        EXPECT_TRUE(form.OfferOptions("Title1"));
        open = false;
        backend.onPresent = nullptr;
    }
    std::string SettingsText() const {
        const std::filesystem::path path = world.folder.path() / "Zandrel.ini";
        return std::filesystem::exists(path) ? ReadText(path) : "(none)";
    }

    GameWorld world{true, 5};
};

} // namespace

// With each device alone the player reaches the fire row, binds a slot and leaves; the binding
// takes effect at once and the settings file keeps it by its name.
TEST_P(ControlsPageByDevice, BindsFireAndKeepsIt) {
    const PageCase& c = GetParam();
    Run(c.steps);
    EXPECT_EQ(world.form->FControls[Action::Fire].inputs, c.fire);
    EXPECT_EQ(world.backend.controls(), world.form->FControls) << "the machine steers with them";
    EXPECT_EQ(SettingsText(), c.kept);
    EXPECT_EQ(world.form->FPhase, phTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ControlsPageByDevice,
    ::testing::Values(
        PageCase{"Keyboard",
                 Then({Idle(), Taps(vk::Up, 2), Tap(vk::Return), Idle(), Taps(vk::Down, kFireRow),
                       Tap(vk::Return), Tap('F')}),
                 {{'F', vk::Return, vk::PadA}},
                 "[Controls]\nFire1=F\n"},
        PageCase{"Mouse",
                 Then({Idle(), Click(kControlsItem), Idle(), Click(Slot(kFireRow, 1)),
                       Click(Slot(kFireRow, 1), engine::MouseButtonCode::Other)}),
                 {{vk::Control, vk::MiddleButton, vk::PadA}},
                 "[Controls]\nFire2=Mouse Middle\n"},
        PageCase{
            "Pad",
            Then({Idle(), Taps(vk::PadUp, 2), Tap(vk::PadA), Idle(), Taps(vk::PadDown, kFireRow),
                  Taps(vk::PadRight, 2), Tap(vk::PadA), Tap(vk::PadY)}),
            {{vk::Control, vk::Return, vk::PadY}},
            "[Controls]\nFirePad=y\n"},
        PageCase{"KeyboardCancelsWithEscape",
                 Then({Idle(), Taps(vk::Up, 2), Tap(vk::Return), Idle(), Taps(vk::Down, kFireRow),
                       Tap(vk::Return), Tap(vk::Escape), Tap('F')}),
                 {{vk::Control, vk::Return, vk::PadA}},
                 "(none)"},
        PageCase{
            "KeyboardIsRefusedTheOnlyKeyOfEndRound",
            Then({Idle(), Taps(vk::Up, 2), Tap(vk::Return), Idle(), Taps(vk::Down, kFireRow + 1),
                  Tap(vk::Right), Tap(vk::Return), Tap(vk::F12)}),
            {{vk::Control, vk::Return, vk::PadA}},
            "(none)"},
        PageCase{"PadSwapsTheLayoutAndKeysGoBackToTheDefaults",
                 Then({Idle(), Taps(vk::PadUp, 2), Tap(vk::PadA), Idle(), Taps(vk::PadUp, 3),
                       Tap(vk::PadA), Idle(), Tap(vk::PadDown), Tap(vk::PadA), Tap(vk::PadUp),
                       Tap(vk::PadA)}),
                 {{vk::Control, vk::Return, vk::PadB}},
                 "[Controls]\nFirePad=b\nReloadPad=y\nOptionsPad=x\nGoOnPad=b\nSkipPad=a\n"
                 "QuitPad=a\nDailyPad=y\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// What the page wrote is what the next start reads; a name the game does not know is passed
// over with a line on standard error, and its slot keeps the game's own input.
TEST(ControlsPage, TheFileIsReadBackAtTheNextStart) {
    TempDir folder;
    WriteText(folder.path() / "Zandrel.ini",
              "[Controls]\nFire1=F\nReload1=Hyper\nGoOnPad=rightshoulder\n[Input]\nDeadZone=20\n");
    GameWorld world(folder.programDir(), true, 3);
    const engine::Controls& controls = world.form->FControls;
    EXPECT_EQ(controls[Action::Fire].inputs[0], 'F');
    EXPECT_EQ(controls[Action::Reload].inputs[0], 'R') << "Hyper is no key: the game's own";
    EXPECT_EQ(controls[Action::GoOn].inputs[engine::kPadSlot], vk::PadRightShoulder);
    EXPECT_EQ(controls.deadZonePercent, 20);
    EXPECT_EQ(world.backend.controls(), controls) << "given to the machine at start";
}
