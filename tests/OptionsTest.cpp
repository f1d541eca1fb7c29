// The options screen: its items and the way through them, each device's way of choosing, what
// each choice does at once, and how the choices are kept in the settings file.
#include "assets/GameSounds.h"
#include "screens/OptionsMenu.h"
#include "shell/SettingsFile.h"
#include "support/GameFixture.h"
#include "support/PassSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;
using engine::HeadlessBackend;
using engine::Scaling;
using Item = TOptionItem;

namespace {

// The languages one step on and one step back from German, the first: back goes round to the
// last.
constexpr TLanguage kStepOn = kAllLanguages[1];
constexpr TLanguage kStepBack = kAllLanguages.back();

// --- the menu ------------------------------------------------------------------------------

struct StepCase {
    Item item;
    int action; // -1 Left, +1 Right, 0 Enter
    std::function<void(TOptionValues&)> before, after;
};

// The values with one of them set.
TOptionValues With(const std::function<void(TOptionValues&)>& set) {
    TOptionValues values;
    if (set) set(values);
    return values;
}

} // namespace

TEST(OptionsMenu, ItemsFollowThePadAndTheTableAndTheFocusStaysOnItsItem) {
    TOptionsMenu menu(false, false);
    EXPECT_EQ(menu.Items(), (std::vector<Item>{Item::Volume, Item::Language, Item::Display,
                                               Item::Scaling, Item::Controls, Item::Back}));
    EXPECT_EQ(menu.Focused(), Item::Volume) << "the first item has the focus";
    menu.MoveFocus(-1);
    EXPECT_EQ(menu.Focused(), Item::Back) << "up from the first: the last";
    menu.MoveFocus(1);
    EXPECT_EQ(menu.Focused(), Item::Volume) << "down from the last: the first";
    menu.MoveFocus(4);
    EXPECT_EQ(menu.Focused(), Item::Controls);

    menu.Show(true, true); // a pad plugged in; a table named
    EXPECT_EQ(menu.Items(),
              (std::vector<Item>{Item::Volume, Item::Language, Item::Display, Item::Scaling,
                                 Item::Rumble, Item::Controls, Item::OnlineTable, Item::Back}));
    EXPECT_EQ(menu.Focused(), Item::Controls);
    menu.MoveFocus(-1);
    EXPECT_EQ(menu.Focused(), Item::Rumble);
    menu.Show(false, true); // the pad unplugged: the focus goes on to the next item
    EXPECT_EQ(menu.Focused(), Item::Controls);
    menu.FocusOn(6);
    EXPECT_EQ(menu.Focused(), Item::Back);
    menu.FocusOn(7); // no such row
    EXPECT_EQ(menu.Focused(), Item::Back);
}

TEST(OptionsMenu, NumbersStopAtTheirEndsEnterGoesRoundAndChoicesAlwaysChange) {
    const auto volume = [](int v) { return [v](TOptionValues& o) { o.volume = v; }; };
    const auto stepBack = [](TOptionValues& o) { o.language = kStepBack; };
    const auto stepOn = [](TOptionValues& o) { o.language = kStepOn; };
    const auto window = [](TOptionValues& o) { o.fullscreen = false; };
    const auto fill = [](TOptionValues& o) { o.scaling = Scaling::Fill; };
    const auto noRumble = [](TOptionValues& o) { o.rumble = false; };
    const auto offline = [](TOptionValues& o) { o.onlineEnabled = false; };
    // The title round: on, silent, off, and round again.
    const auto mute = [](TOptionValues& o) { o.titleRound = TitleRoundSetting::Silent; };
    const auto noRound = [](TOptionValues& o) { o.titleRound = TitleRoundSetting::Off; };
    const StepCase cases[] = {
        {Item::Volume, -1, volume(10), volume(9)}, {Item::Volume, +1, volume(10), volume(10)},
        {Item::Volume, 0, volume(10), volume(0)},  {Item::Volume, -1, volume(0), volume(0)},
        {Item::Volume, 0, volume(0), volume(1)},   {Item::Controls, 0, nullptr, nullptr},
        {Item::Controls, +1, nullptr, nullptr},    {Item::Language, -1, nullptr, stepBack},
        {Item::Language, +1, stepBack, nullptr},   {Item::Language, 0, nullptr, stepOn},
        {Item::Display, +1, nullptr, window},      {Item::Display, -1, window, nullptr},
        {Item::Scaling, 0, nullptr, fill},         {Item::Scaling, +1, fill, nullptr},
        {Item::Rumble, -1, nullptr, noRumble},     {Item::OnlineTable, 0, nullptr, offline},
        {Item::OnlineTable, +1, offline, nullptr}, {Item::Back, 0, nullptr, nullptr},
        {Item::Back, +1, nullptr, nullptr},        {Item::TitleRound, 0, nullptr, mute},
        {Item::TitleRound, +1, mute, noRound},     {Item::TitleRound, 0, noRound, nullptr},
        {Item::TitleRound, -1, nullptr, noRound},
    };
    for (const StepCase& c : cases) {
        TOptionsMenu menu(true, true, true);
        while (menu.Focused() != c.item) menu.MoveFocus(1);
        TOptionValues values = With(c.before);
        const bool changed = c.action == 0 ? menu.Next(values) : menu.Step(values, c.action);
        const TOptionValues expected = With(c.after);
        EXPECT_TRUE(values == expected) << static_cast<int>(c.item) << " " << c.action;
        EXPECT_EQ(changed, !(With(c.before) == expected)) << static_cast<int>(c.item);
    }
}

// --- the screen ----------------------------------------------------------------------------

namespace {

// The middle of the screen's row (items from the top, 40 pixels each from y = 72).
TPoint Row(int row) {
    return {300, 92 + 40 * row};
}

Steps Click(TPoint at) {
    return {[at](HeadlessBackend& b) {
        b.movePointer(at.X, at.Y);
        b.click(engine::MouseButtonCode::Left);
    }};
}

Steps Wheel(TPoint at, int notches) {
    return {[at, notches](HeadlessBackend& b) {
        b.movePointer(at.X, at.Y);
        b.wheel(notches);
    }};
}

// The dark panel behind the items: the same whatever picture is dimmed behind it.
std::vector<uint8_t> Panel(const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> panel;
    for (int y = 20; y < 300; ++y)
        panel.insert(panel.end(), frame.begin() + y * 640 + 24, frame.begin() + y * 640 + 616);
    return panel;
}

struct ScreenRun {
    std::vector<uint8_t> titleFrame;          // the title picture the screen opened on
    std::vector<std::vector<uint8_t>> frames; // one for each pass of the screen
    std::vector<uint8_t> backFrame;           // the picture afterwards
    bool ranOut = false;                      // the steps did not close the screen
};

// Shows the first title picture and opens the options from it with O: steps[k] runs after the
// present of pass k + 1 of the screen. Once they are used up, and the picture had time to come
// back (its palette and a flip), Escape is held.
constexpr size_t kReturnPresents = 2;

ScreenRun RunOptionsScreen(GameWorld& world, const Steps& steps) {
    ScreenRun run;
    TAAForm& form = *world.form;
    HeadlessBackend& backend = world.backend;
    form.ShowTitlePicture("Title1");
    run.titleFrame = backend.lastFrame().pixels;
    backend.setKey(vk::O, true);
    const uint64_t base = backend.presentCount();
    bool open = true;
    backend.onPresent = [&](const HeadlessBackend::PresentedFrame& frame) {
        const uint64_t pass = backend.presentCount() - base;
        if (!open) return;
        if (pass == 1) backend.setKey(vk::O, false);
        run.frames.push_back(frame.pixels);
        if (pass <= steps.size()) {
            steps[pass - 1](backend);
        } else if (pass > steps.size() + kReturnPresents) {
            run.ranOut = true;
            backend.holdKeyAt(backend.virtualMs(), vk::Escape, 10);
        }
    };
    // The screen's last pass is the one whose keys closed it; what follows is the picture.
    EXPECT_TRUE(form.OfferOptions("Title1"));
    open = false;
    backend.onPresent = nullptr;
    run.backFrame = backend.lastFrame().pixels;
    return run;
}

class OptionsScreen : public ::testing::Test {
  protected:
    void Run(const Steps& steps) { run = RunOptionsScreen(world, steps); }

    std::string SettingsText() const {
        const std::filesystem::path path = world.folder.path() / "Zandrel.ini";
        return std::filesystem::exists(path) ? ReadText(path) : "(none)";
    }

    GameWorld world{true, 5};
    TAAForm& form = *world.form;
    ScreenRun run;
};

struct DeviceCase {
    const char* label;
    Steps steps;
    TLanguage reached; // kStepOn or kStepBack
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.label;
}

class EveryDevice : public OptionsScreen, public ::testing::WithParamInterface<DeviceCase> {};

} // namespace

// With each device alone the player reaches the language, changes it and leaves the screen.
TEST_P(EveryDevice, ChangesTheLanguageAndLeaves) {
    form.FLanguage = TLanguage::German;
    Run(GetParam().steps);
    EXPECT_FALSE(run.ranOut) << "the screen did not close by itself";
    EXPECT_EQ(form.FLanguage, GetParam().reached);
    EXPECT_NE(run.frames.front(), run.titleFrame) << "the picture is dimmed under the options";
    EXPECT_EQ(form.FPhase, phTitle);
    EXPECT_EQ(SettingsText(),
              std::string("[Zandrel]\nLanguage=") + kLanguageFacts[GetParam().reached].code + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, EveryDevice,
    ::testing::Values(
        DeviceCase{"ArrowsAndEscape",
                   Then({Idle(), Tap(vk::Down), Tap(vk::Right), Tap(vk::Escape)}), kStepOn},
        DeviceCase{"EnterAndTheBackItem",
                   Then({Idle(), Tap(vk::Down), Tap(vk::Return), Tap(vk::Up), Tap(vk::Up),
                         Tap(vk::Return)}),
                   kStepOn},
        DeviceCase{"DPadAndB", Then({Idle(), Tap(vk::PadDown), Tap(vk::PadLeft), Tap(vk::PadB)}),
                   kStepBack},
        DeviceCase{"StickAndA",
                   Then({Idle(), Tap(vk::PadStickDown), Tap(vk::PadStickRight), Tap(vk::PadUp),
                         Tap(vk::PadUp), Tap(vk::PadA)}),
                   kStepOn},
        DeviceCase{"Clicks", Then({Idle(), Click(Row(1)), Idle(), Click(Row(5))}), kStepOn},
        DeviceCase{"WheelAndBack", Then({Idle(), Wheel(Row(1), -1), Idle(), Tap(vk::PadBack)}),
                   kStepBack}),
    [](const auto& info) { return std::string(info.param.label); });

// What each item does at once, and what the settings file keeps of it.
struct EffectCase {
    const char* label;
    std::function<void(TAAForm&, HeadlessBackend&)> setUp;
    Steps steps;
    std::function<void(TAAForm&, HeadlessBackend&)> check;
    const char* kept; // the settings file afterwards
};

void PrintTo(const EffectCase& c, std::ostream* out) {
    *out << c.label;
}

class EveryItem : public OptionsScreen, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EveryItem, TakesEffectAtOnceAndIsKept) {
    const EffectCase& c = GetParam();
    if (c.setUp) c.setUp(form, world.backend);
    Run(Then({Idle(), c.steps, Tap(vk::Escape)}));
    EXPECT_FALSE(run.ranOut);
    EXPECT_EQ(run.backFrame, run.titleFrame) << "back to the same picture";
    c.check(form, world.backend);
    EXPECT_EQ(SettingsText(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Items, EveryItem,
    ::testing::Values(
        EffectCase{"VolumeReachesTheMixerWithASample", nullptr,
                   Then({Tap(vk::Left), Tap(vk::Left), Idle(), Tap(vk::Return)}),
                   [](TAAForm& form, HeadlessBackend& backend) {
                       EXPECT_EQ(form.FVolume, 9);
                       EXPECT_EQ(backend.volume(), 9);
                       EXPECT_EQ(backend.volumeLevels(), (std::vector<int>{10, 9, 8, 9}));
                       ASSERT_EQ(backend.soundsPlayed().size(), 3u);
                       for (const auto& play : backend.soundsPlayed())
                           EXPECT_EQ(play.index, sound::Shot);
                   },
                   "[Sound]\nVolume=9\n"},
        EffectCase{"VolumeNothingIsSilence",
                   [](TAAForm& form, HeadlessBackend& backend) {
                       form.FVolume = 1;
                       backend.setVolume(1);
                   },
                   Tap(vk::Left),
                   [](TAAForm&, HeadlessBackend& backend) { EXPECT_EQ(backend.volume(), 0); },
                   "[Sound]\nVolume=0\n"},
        EffectCase{"DisplayAsAltEnter", nullptr,
                   Then({Tap(vk::Down), Tap(vk::Down), Tap(vk::Right)}),
                   [](TAAForm&, HeadlessBackend& backend) {
                       EXPECT_FALSE(backend.displayMode().fullscreen);
                   },
                   "(none)"}, // kept with the window's size when the game ends, as ever
        EffectCase{"ScalingReachesTheDisplay", nullptr,
                   Then({Tap(vk::Up), Tap(vk::Up), Tap(vk::Up), Tap(vk::Return)}),
                   [](TAAForm& form, HeadlessBackend& backend) {
                       EXPECT_EQ(form.FScaling, Scaling::Fill);
                       EXPECT_EQ(backend.scaling(), Scaling::Fill);
                   },
                   "[Window]\nScaling=fill\n"},
        EffectCase{"RumbleOffAndOnWithATaste",
                   [](TAAForm&, HeadlessBackend& backend) { backend.setPadConnected(true); },
                   Then({Tap(vk::PadUp), Tap(vk::PadUp), Tap(vk::PadUp), Tap(vk::PadA)}),
                   [](TAAForm& form, HeadlessBackend& backend) {
                       EXPECT_FALSE(form.FRumble);
                       EXPECT_TRUE(backend.vibrations().empty());
                   },
                   "[Input]\nRumble=0\n"},
        EffectCase{"AimSpeedStepsOnTheControlsPage", nullptr,
                   Then({Tap(vk::Up), Tap(vk::Up), Tap(vk::Return), Tap(vk::Right), Tap(vk::Right),
                         Tap(vk::Right), Tap(vk::Escape)}),
                   [](TAAForm& form, HeadlessBackend& backend) {
                       EXPECT_EQ(form.FAimSpeed, 5);
                       EXPECT_EQ(backend.aimSpeed(), 5);
                   },
                   "[Input]\nAimSpeed=5\n"},
        EffectCase{"TitleRoundSilentWhereTheGameCanPlayOne",
                   [](TAAForm& form, HeadlessBackend&) {
                       form.WatchRecording = [](const std::vector<uint8_t>&, bool) {
                           return false;
                       };
                   },
                   Then({Tap(vk::Up), Tap(vk::Up), Tap(vk::Right)}),
                   [](TAAForm& form, HeadlessBackend&) {
                       EXPECT_EQ(form.FTitleRound, TitleRoundSetting::Silent);
                   },
                   "[Zandrel]\nTitleRound=silent\n"},
        EffectCase{"OnlineTableOffWhereOneIsNamed",
                   [](TAAForm& form, HeadlessBackend&) {
                       form.OnlineTableAddress = "http://127.0.0.1:9/";
                   },
                   Then({Tap(vk::Up), Tap(vk::Up), Tap(vk::Right)}),
                   [](TAAForm& form, HeadlessBackend&) { EXPECT_FALSE(form.FOnlineEnabled); },
                   "[Online]\nEnabled=0\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A controller plugged in while the screen shows brings the rumble item, and turning the rumble
// back on gives a taste of it.
TEST_F(OptionsScreen, ThePadBringsItsRumbleItemWhileTheScreenShows) {
    form.FRumble = false;
    Run(Then({Idle(),
              {[](HeadlessBackend& b) { b.setPadConnected(true); }},
              Idle(),
              Tap(vk::PadUp),
              Tap(vk::PadUp),
              Tap(vk::PadUp),
              Tap(vk::PadRight),
              Tap(vk::PadB)}));
    EXPECT_FALSE(run.ranOut);
    EXPECT_TRUE(form.FRumble);
    EXPECT_EQ(world.backend.vibrations().size(), 1u);
    EXPECT_NE(run.frames[1], run.frames[2]) << "the item appeared";
}

// The screen speaks the language chosen at once, as one opened in that language does, and the
// picture it came from comes back in that language.
TEST_F(OptionsScreen, TheTextsSwitchAtOnceAndThePictureAfterwards) {
    form.FLanguage = TLanguage::German;
    Run(Then({Idle(), Tap(vk::Down), Tap(vk::Right), Idle(), Tap(vk::Escape)}));
    ASSERT_FALSE(run.ranOut);
    GameWorld english{true, 5};
    english.form->FLanguage = TLanguage::English;
    const ScreenRun opened =
        RunOptionsScreen(english, Then({Idle(), Tap(vk::Down), Idle(), Idle(), Tap(vk::Escape)}));
    EXPECT_EQ(Panel(run.frames[5]), Panel(opened.frames[5]));
    EXPECT_NE(Panel(run.frames[5]), Panel(run.frames[1]));
    EXPECT_EQ(run.backFrame, opened.titleFrame) << "the English title picture";
    EXPECT_EQ(world.backend.lastFrame().palette, english.backend.lastFrame().palette);
}

TEST_F(OptionsScreen, NothingChosenWritesNothingAndForeignLinesStay) {
    Run(Then({Idle(), Tap(vk::Escape)}));
    EXPECT_EQ(SettingsText(), "(none)");

    const std::string foreign = "; the player's own notes\r\n[Zandrel]\r\nName=Ada\r\n"
                                "Colour = blue\r\n\r\n[Sound]\r\nVolume=7\r\nMusic=off\r\n"
                                "[Other]\r\nLanguage=fr\r\n";
    WriteText(world.folder.path() / "Zandrel.ini", foreign);
    form.LoadSettings();
    EXPECT_EQ(world.backend.volume(), 7);
    EXPECT_EQ(form.FLanguage, TLanguage::German) << "as the system prefers";
    Run(Then({Idle(), Tap(vk::Right), Tap(vk::Down), Tap(vk::Right), Tap(vk::Down), Tap(vk::Down),
              Tap(vk::Right), Tap(vk::Escape)}));
    EXPECT_EQ(SettingsText(), "; the player's own notes\r\n[Zandrel]\r\nName=Ada\r\n"
                              "Colour = blue\r\nLanguage=en\r\n\r\n[Sound]\r\nVolume=8\r\n"
                              "Music=off\r\n[Other]\r\nLanguage=fr\r\n\r\n[Window]\r\n"
                              "Scaling=fill\r\n");
}

// Values out of range are passed over, each with one line on standard error; the option keeps
// its default.
TEST(OptionsInTheSettingsFile, OutOfRangeValuesArePassedOverWithOneLineEach) {
    struct Case {
        const char* text;
        const char* said; // "" for nothing
    };
    const Case cases[] = {
        {"[Sound]\nVolume=11\n",
         "[Sound] Volume=11 in the settings file is out of range (0 to 10)"},
        {"[Sound]\nVolume=-1\n", "[Sound] Volume=-1 in the settings file is out of range"},
        {"[Sound]\nVolume=loud\n", "[Sound] Volume=loud in the settings file is out of range"},
        {"[Sound]\nVolume=\n", ""},
        {"[Window]\nScaling=blurry\n",
         "[Window] Scaling=blurry in the settings file is out of range (sharp or fill)"},
        {"[Input]\nRumble=2\n", "[Input] Rumble=2 in the settings file is out of range (0 to 1)"},
        {"[Input]\nAimSpeed=0\n",
         "[Input] AimSpeed=0 in the settings file is out of range (1 to 5)"},
        {"[Input]\nAimSpeed=6\n", "[Input] AimSpeed=6 in the settings file is out of range"},
        {"[Online]\nEnabled=yes\n", "[Online] Enabled=yes in the settings file is out of range"},
        {"[Zandrel]\nTitleRound=never\n",
         "[Zandrel] TitleRound=never in the settings file is out of range (on, silent or off)"},
    };
    for (const Case& c : cases) {
        const GameSettings settings = ParseSettings(c.text, "");
        const GameSettings defaults;
        EXPECT_EQ(settings.volume, defaults.volume) << c.text;
        EXPECT_EQ(settings.scaling, defaults.scaling) << c.text;
        EXPECT_EQ(settings.rumble, defaults.rumble) << c.text;
        EXPECT_EQ(settings.aimSpeed, defaults.aimSpeed) << c.text;
        EXPECT_EQ(settings.onlineEnabled, defaults.onlineEnabled) << c.text;
        EXPECT_EQ(settings.titleRound, defaults.titleRound) << c.text;
        if (*c.said) {
            ASSERT_EQ(settings.complaints.size(), 1u) << c.text;
            EXPECT_EQ(settings.complaints[0].find(c.said), 0u) << settings.complaints[0];
        } else {
            EXPECT_TRUE(settings.complaints.empty()) << c.text;
        }
    }

    const GameSettings chosen =
        ParseSettings("[Sound]\nVolume=0\n[Window]\nScaling=FILL\n[Input]\nRumble=0\nAimSpeed=1\n"
                      "[Online]\nEnabled=0\n[Zandrel]\nTitleRound=Silent\n",
                      "");
    EXPECT_EQ(chosen.volume, 0);
    EXPECT_EQ(chosen.scaling, Scaling::Fill);
    EXPECT_FALSE(chosen.rumble);
    EXPECT_EQ(chosen.aimSpeed, 1);
    EXPECT_FALSE(chosen.onlineEnabled);
    EXPECT_EQ(chosen.titleRound, TitleRoundSetting::Silent);
    EXPECT_EQ(ParseSettings("[Zandrel]\nTitleRound=off\n", "").titleRound, TitleRoundSetting::Off);
    EXPECT_TRUE(chosen.complaints.empty());

    // The game says each on standard error as it starts, and runs with the defaults.
    TempDir folder;
    WriteText(folder.path() / "Zandrel.ini",
              "[Sound]\nVolume=99\n[Input]\nAimSpeed=fast\nRumble=0\n");
    engine::HeadlessBackend backend;
    TApplication application(backend);
    testing::internal::CaptureStderr();
    {
        TAAForm form(application, folder.programDir());
        EXPECT_EQ(backend.volume(), engine::kFullVolume);
        EXPECT_EQ(backend.aimSpeed(), engine::AimSpeed::kNormal);
        EXPECT_FALSE(form.FRumble);
        form.savesSettings = false;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Zandrel: [Sound] Volume=99 in the settings file is out of range (0 to 10); "
                    "it is ignored\n"
                    "Zandrel: [Input] AimSpeed=fast in the settings file is out of range (1 to "
                    "5); it is ignored\n");
}
