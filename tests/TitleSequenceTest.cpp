// The title sequence on the headless backend: how long each picture stays, which keys end it,
// and how a title step of the phase driver ends in play or in the end of the program.
#include "assets/Bitmap.h"
#include "engine/Exception.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string_view>

using namespace testing_support;
using engine::HeadlessBackend;

namespace {

// Presents of the sequence: a picture screen is 55 (erase and flip, its palette, black, flip,
// 51 fade steps), a fade-out 51.
constexpr uint64_t kFirstShown = 55;                     // the first picture fully faded in
constexpr uint64_t kSecondShown = kFirstShown + 51 + 55; // the second picture fully faded in
constexpr uint64_t kToQuit = kSecondShown + 51;
// Fade-out, name entry with one pass (55 + 1 + 51), black palette, opening frame, fade-in.
constexpr uint64_t kToPlay = kSecondShown + 51 + 107 + 2 + 51;

struct TitleCase {
    const char* label;
    std::vector<int> heldFromStart;
    std::function<void(HeadlessBackend&)> onFirstPicture;  // once it has faded in
    std::function<void(HeadlessBackend&)> onSecondPicture; // once it has faded in
    uint64_t firstStayMs;  // slept between the first picture's fade-in and fade-out
    uint64_t secondStayMs; // slept between the second picture's fade-in and the next present
    TGamePhase phase;
    uint64_t presents;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.label;
}

void Hold(HeadlessBackend& backend, std::initializer_list<int> keys) {
    for (int key : keys) backend.setKey(key, true);
}

class TitleSequenceRun : public ::testing::Test {
  protected:
    void Start(const std::vector<int>& held, std::function<void(HeadlessBackend&)> onFirst,
               std::function<void(HeadlessBackend&)> onSecond) {
        for (int key : held) world.backend.setKey(key, true);
        const uint64_t base = world.backend.presentCount();
        world.backend.onPresent = [=, this](const HeadlessBackend::PresentedFrame&) {
            const uint64_t n = world.backend.presentCount() - base;
            sleptAt.push_back(world.backend.totalSleptMs());
            if (n == kFirstShown && onFirst) onFirst(world.backend);
            if (n == kSecondShown && onSecond) onSecond(world.backend);
        };
    }
    // Milliseconds slept between present n and present n + 1 (counted from 1).
    uint64_t SleptAfter(uint64_t n) const { return sleptAt.at(n) - sleptAt.at(n - 1); }
    uint64_t Presents() const { return sleptAt.size(); }
    // The title pictures and name entry, then the fade into the round as the phase driver runs it.
    void TitleAndOpening() {
        form.TitleSequence();
        if (form.FPhase != phQuit) form.OpenRound();
    }

    GameWorld world{true, 6};
    TAAForm& form = *world.form;
    std::vector<uint64_t> sleptAt;
};

class TitleSequenceKeys : public TitleSequenceRun,
                          public ::testing::WithParamInterface<TitleCase> {};

} // namespace

TEST_P(TitleSequenceKeys, PicturesStayAsLongAsTheKeysSay) {
    const TitleCase& c = GetParam();
    form.StartRound();
    Start(c.heldFromStart, c.onFirstPicture, c.onSecondPicture);
    TitleAndOpening();
    EXPECT_EQ(form.FPhase, c.phase);
    ASSERT_EQ(Presents(), c.presents);
    EXPECT_EQ(SleptAfter(kFirstShown), c.firstStayMs);
    EXPECT_NEAR(static_cast<double>(SleptAfter(kSecondShown)), static_cast<double>(c.secondStayMs),
                10.0);
    if (c.phase == phQuit)
        EXPECT_EQ(form.GKScreen.HardwarePalette(), TPalette{}) << "the screen ends black";
    else
        EXPECT_EQ(form.GKScreen.HardwarePalette(), form.FGamePalette);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TitleSequenceKeys,
    ::testing::Values(
        TitleCase{"NoKeyFirstPictureStaysFiveSecondsSecondWaitsForAKey",
                  {},
                  nullptr,
                  [](HeadlessBackend& b) { b.keyDownAt(b.virtualMs() + 60000, 27); },
                  5000,
                  60000,
                  phQuit,
                  kToQuit},
        TitleCase{"SpaceHeldFromTheStart", {32, 13}, nullptr, nullptr, 10, 510, phPlaying, kToPlay},
        TitleCase{"EscapeBrieflyOnTheFirstPictureSkipsToTheSecond",
                  {},
                  [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 95, 27, 50); },
                  [](HeadlessBackend& b) {
                      Hold(b, {32, 13});
                  },
                  100,
                  510,
                  phPlaying,
                  kToPlay},
        TitleCase{"EscapeHeldFromTheStartQuitsAtTheSecondPicture",
                  {27},
                  nullptr,
                  nullptr,
                  10,
                  510,
                  phQuit,
                  kToQuit},
        TitleCase{"EscapeAtTheSecondPictureQuitsAfterOneFade",
                  {},
                  nullptr,
                  [](HeadlessBackend& b) { Hold(b, {27}); },
                  5000,
                  510,
                  phQuit,
                  kToQuit},
        TitleCase{"SpaceAndEscapeTogetherQuit",
                  {32},
                  nullptr,
                  [](HeadlessBackend& b) { Hold(b, {27}); },
                  10,
                  510,
                  phQuit,
                  kToQuit}),
    [](const auto& info) { return std::string(info.param.label); });

// --- the options screen, from either picture ---------------------------------------------

namespace {

// How the player asks for the options on a title picture.
struct OptionsCase {
    const char* label;
    std::function<void(HeadlessBackend&, double atMs)> ask;
    bool onSecondPicture;
};

void PrintTo(const OptionsCase& c, std::ostream* out) {
    *out << c.label;
}

void HoldAt(HeadlessBackend& b, double atMs, int key) {
    b.holdKeyAt(atMs, key, 100);
}

// The label in the footer's right corner, clicked or tapped.
void ClickLabelAt(HeadlessBackend& b, double atMs) {
    b.movePointerAt(atMs, 620, 465);
    HoldAt(b, atMs, vk::LeftButton);
}

class TitleOptions : public TitleSequenceRun, public ::testing::WithParamInterface<OptionsCase> {};

} // namespace

// The options open over the picture and close with Escape, which neither skips the first
// picture nor ends the program on the second; the same picture is back, and Space goes on.
TEST_P(TitleOptions, OpenOverEitherPictureAndComeBackToIt) {
    const OptionsCase& c = GetParam();
    form.StartRound();
    std::vector<std::pair<double, size_t>> shown; // every frame's time and digest
    double askedAt = 0;
    const auto ask = [&](HeadlessBackend& b) {
        askedAt = b.virtualMs() + (c.onSecondPicture ? 600 : 50);
        c.ask(b, askedAt);
        HoldAt(b, askedAt + 500, vk::Escape);
        // Space ends the picture (the first one, then the second), Enter name entry.
        HoldAt(b, askedAt + 1500, vk::Space);
        HoldAt(b, askedAt + 4500, vk::Space);
        b.holdKeyAt(askedAt + 8000, vk::Return, 2000);
    };
    const auto skip = [](HeadlessBackend& b) { HoldAt(b, b.virtualMs() + 50, vk::Escape); };
    Start({}, c.onSecondPicture ? std::function<void(HeadlessBackend&)>(skip) : ask,
          c.onSecondPicture ? std::function<void(HeadlessBackend&)>(ask) : nullptr);
    world.backend.onPresent = [&, previous = world.backend.onPresent](const auto& frame) {
        previous(frame);
        shown.emplace_back(frame.timeMs, std::hash<std::string_view>()(std::string_view(
                                             reinterpret_cast<const char*>(frame.pixels.data()),
                                             frame.pixels.size())));
    };
    form.TitleSequence();
    EXPECT_EQ(form.FPhase, phTitle) << "on to name entry, not the end of the program";

    // The picture before the options, the options over it, and the same picture again.
    size_t before = 0, after = 0;
    bool optionsShown = false;
    for (const auto& [time, digest] : shown) {
        if (time <= askedAt) before = digest;
        if (time > askedAt && time < askedAt + 500 && digest != before) optionsShown = true;
        if (time < askedAt + 1500) after = digest;
    }
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TitleOptions,
    ::testing::Values(OptionsCase{"OOnTheFirstPicture",
                                  [](HeadlessBackend& b, double t) { HoldAt(b, t, vk::O); }, false},
                      OptionsCase{"YOnTheFirstPicture",
                                  [](HeadlessBackend& b, double t) { HoldAt(b, t, vk::PadY); },
                                  false},
                      OptionsCase{"TheLabelOnTheFirstPicture", ClickLabelAt, false},
                      OptionsCase{"OOnTheSecondPicture",
                                  [](HeadlessBackend& b, double t) { HoldAt(b, t, vk::O); }, true},
                      OptionsCase{"YOnTheSecondPicture",
                                  [](HeadlessBackend& b, double t) { HoldAt(b, t, vk::PadY); },
                                  true},
                      OptionsCase{"TheLabelOnTheSecondPicture", ClickLabelAt, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A click elsewhere on a picture opens nothing.
TEST_F(TitleSequenceRun, AClickBesideTheLabelOpensNothing) {
    form.StartRound();
    Start(
        {},
        [](HeadlessBackend& b) {
            b.movePointerAt(b.virtualMs(), 320, 465);
            b.holdKeyAt(b.virtualMs(), vk::LeftButton, 100);
        },
        [](HeadlessBackend& b) { Hold(b, {27}); });
    form.TitleSequence();
    EXPECT_EQ(form.FPhase, phQuit);
    EXPECT_EQ(Presents(), kToQuit);
}

TEST_F(TitleSequenceRun, TheSceneFadesInFromBlackIntoTheGamePalette) {
    form.StartRound();
    Start({32, 13}, nullptr, nullptr);
    std::vector<TPalette> palettes;
    world.backend.onPresent = [&, previous = world.backend.onPresent](const auto& frame) {
        previous(frame);
        palettes.push_back(frame.palette);
    };
    TitleAndOpening();
    ASSERT_EQ(palettes.size(), kToPlay);
    // Black palette, the opening frame flipped under it, then 51 steps up to the game palette.
    EXPECT_EQ(palettes[kToPlay - 53], TPalette{});
    EXPECT_EQ(palettes[kToPlay - 52], TPalette{});
    for (int k = 0; k <= 50; ++k)
        EXPECT_EQ(palettes[kToPlay - 51 + k][17].peRed, form.FGamePalette[17].peRed * k / 50);
    EXPECT_EQ(palettes.back(), form.FGamePalette);
    EXPECT_EQ(form.GKScreen.CurrentPalette, form.FGamePalette);
}

TEST_F(TitleSequenceRun, ClosingTheWindowOnAPictureUnwindsWithThePhaseUnchanged) {
    form.StartRound();
    Start(
        {}, [](HeadlessBackend& b) { b.requestQuit(); }, nullptr);
    EXPECT_THROW(form.TitleSequence(), EQuitRequested);
    EXPECT_EQ(form.FPhase, phTitle);
}

// --- the phase driver's title step, end to end ------------------------------------------

TEST_F(TitleSequenceRun, TheTitleStepEndsInPlayWithTheClockResetAndNoPendingPress) {
    form.FPlayerName = "Ann";
    form.FPhase = phTitle;
    // At the second picture: a right-button press and a typed Escape reach the window only
    // in name entry; neither may survive into play.
    Start({32, 13}, nullptr, [](HeadlessBackend& b) {
        b.click(engine::MouseButtonCode::Right);
        b.type(27);
    });
    world.step();
    EXPECT_EQ(world.application.DroppedExceptions(), 0);
    EXPECT_EQ(form.FPhase, phPlaying);
    EXPECT_EQ(form.FRoundStart, -1.0);
    EXPECT_EQ(form.GKScreen.MouseButton, 0);
    EXPECT_EQ(form.FPlayerName, "Ann");
    EXPECT_EQ(form.GKScreen.HardwarePalette(), form.FGamePalette);
    EXPECT_EQ(Presents(), kToPlay);
    world.step(); // the first frame of play starts the clock
    EXPECT_NE(form.FRoundStart, -1.0);
}

// A press is consumed on the screen it was made on: clicks and letters on the title pictures
// reach neither the name nor the round, a click on the name screen does not fire, and letters
// typed while the name screen fades in go into the name.
TEST_F(TitleSequenceRun, APressReachesNeitherTheNextScreenNorTheRound) {
    form.FPlayerName = "Ann";
    form.FPhase = phTitle;
    Start(
        {},
        [](HeadlessBackend& b) {
            b.click(engine::MouseButtonCode::Left);
            b.type('q');
            b.holdKeyAt(b.virtualMs() + 100, vk::Space, 50);
        },
        [](HeadlessBackend& b) {
            b.click(engine::MouseButtonCode::Left);
            b.type('w');
            // Space leaves this picture at its first look, 510 ms on; its fade-out and the name
            // screen's fade-in take 106 frames.
            const double nameShown = b.virtualMs() + 510 + 106 * 1000.0 / 60;
            b.holdKeyAt(b.virtualMs() + 400, vk::Space, 300);
            b.typeAt(nameShown - 500, 'e');
            b.clickAt(nameShown + 300, engine::MouseButtonCode::Left);
            b.holdKeyAt(nameShown + 600, vk::Return, 300);
        });
    world.step();
    ASSERT_EQ(form.FPhase, phPlaying);
    EXPECT_EQ(form.FPlayerName, "Anne");
    EXPECT_EQ(form.FShotsLeft, 8) << "the opening frame fired";
    EXPECT_EQ(form.GKScreen.MouseButton, 0);
    world.step();
    world.step();
    EXPECT_EQ(form.FShotsLeft, 8) << "the first frames of play fired";
}

TEST_F(TitleSequenceRun, EscapeAtTheSecondPictureEndsTheProgram) {
    form.FPhase = phTitle;
    Start({27}, nullptr, nullptr);
    world.step();
    EXPECT_EQ(form.FPhase, phQuit);
    EXPECT_TRUE(world.application.Terminated());
}

// --- presses: clicks, Enter, and presses made while the pictures fade -----------------------

namespace {

using PressAt = std::pair<uint64_t, std::function<void(HeadlessBackend&)>>;

// Presses made after given presents of the sequence; unless one of them leaves the second
// picture, Escape ends the program there a minute after it is up.
struct PressCase {
    const char* label;
    std::vector<PressAt> presses;
    uint64_t firstStayMs;  // slept between the first picture's fade-in and fade-out
    uint64_t secondStayMs; // slept between the second picture's fade-in and the next present
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.label;
}

void ClickAt(HeadlessBackend& b, int x, int y) {
    b.movePointer(x, y);
    b.click(engine::MouseButtonCode::Left);
}

// Presents while the first picture fades in (1 ... 55), fades out (56 ... 106) and the second
// one fades in (111 ... 161).
constexpr uint64_t kFirstFadingIn = 20;
constexpr uint64_t kFirstFadingOut = kFirstShown + 20;
constexpr uint64_t kSecondFadingIn = kSecondShown - 20;

class TitlePresses : public TitleSequenceRun, public ::testing::WithParamInterface<PressCase> {};

} // namespace

TEST_P(TitlePresses, GoOnOrAreDroppedAsTheyShould) {
    const PressCase& c = GetParam();
    form.StartRound();
    Start({}, nullptr, [](HeadlessBackend& b) { b.keyDownAt(b.virtualMs() + 60000, 27); });
    world.backend.onPresent = [&, previous = world.backend.onPresent](const auto& frame) {
        previous(frame);
        for (const auto& [present, press] : c.presses)
            if (Presents() == present) press(world.backend);
    };
    form.TitleSequence();
    EXPECT_EQ(form.FPhase, phQuit);
    ASSERT_EQ(Presents(), kToQuit);
    EXPECT_EQ(SleptAfter(kFirstShown), c.firstStayMs);
    EXPECT_NEAR(static_cast<double>(SleptAfter(kSecondShown)), static_cast<double>(c.secondStayMs),
                10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TitlePresses,
    ::testing::Values(
        PressCase{"AClickGoesOn",
                  {{kFirstShown, [](HeadlessBackend& b) { ClickAt(b, 320, 240); }}},
                  10,
                  60000},
        PressCase{"EnterGoesOn",
                  {{kFirstShown,
                    [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 45, vk::Return, 30); }}},
                  50,
                  60000},
        PressCase{
            "SpaceLetGoWhileThePictureFadesInCountsOnceItIsUp",
            {{kFirstFadingIn, [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs(), 32, 50); }}},
            10,
            60000},
        PressCase{"AClickWhileThePictureFadesInCountsOnceItIsUp",
                  {{kFirstFadingIn, [](HeadlessBackend& b) { ClickAt(b, 100, 100); }}},
                  10,
                  60000},
        PressCase{
            "PressesWhileTheFirstPictureFadesOutAreDropped",
            {{kFirstShown, [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 45, 27, 30); }},
             {kFirstFadingOut,
              [](HeadlessBackend& b) {
                  b.holdKeyAt(b.virtualMs(), 27, 50);
                  ClickAt(b, 100, 100);
              }}},
            50,
            60000},
        PressCase{
            "EscapeWhileTheSecondPictureFadesInQuitsOnceItIsUp",
            {{kFirstShown, [](HeadlessBackend& b) { ClickAt(b, 320, 240); }},
             {kSecondFadingIn, [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs(), 27, 50); }}},
            10,
            510},
        PressCase{
            "EscapeDuringTheSecondPicturesPauseQuitsAfterIt",
            {{kFirstShown, [](HeadlessBackend& b) { ClickAt(b, 320, 240); }},
             {kSecondShown, [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 200, 27, 50); }}},
            10,
            510}),
    [](const auto& info) { return std::string(info.param.label); });

// A click, a tap or Enter on the second picture leads to name entry, as Space does.
TEST_F(TitleSequenceRun, AClickOnTheSecondPictureLeadsToNameEntry) {
    form.FPhase = phTitle;
    Start(
        {}, [](HeadlessBackend& b) { ClickAt(b, 320, 240); },
        [](HeadlessBackend& b) {
            ClickAt(b, 320, 240);
            b.holdKeyAt(b.virtualMs() + 3000, vk::Return, 300);
        });
    world.step();
    EXPECT_EQ(form.FPhase, phPlaying);
    EXPECT_EQ(SleptAfter(kSecondShown), 510u);
}

// The pictures go on, skip and quit with the player's keys: A and B at first, a key bound in
// Space's place instead of Space.
TEST_F(TitleSequenceRun, ThePicturesFollowThePlayersKeys) {
    struct Case {
        const char* label;
        std::function<void(engine::Controls&)> bind;
        int firstKey, secondKey; // held on the first picture, on the second
        uint64_t firstStayMs;
        TGamePhase phase;
    };
    const Case cases[] = {
        {"A goes on and B quits", nullptr, vk::PadA, vk::PadB, 10, phQuit},
        {"Space bound elsewhere goes on no more",
         [](engine::Controls& c) { engine::Bind(c, engine::Action::GoOn, 0, 'G'); }, vk::Space,
         vk::Escape, 5000, phQuit},
        {"its key in Space's place does",
         [](engine::Controls& c) { engine::Bind(c, engine::Action::GoOn, 0, 'G'); }, 'G',
         vk::Escape, 10, phQuit},
        {"quit on its own key",
         [](engine::Controls& c) { engine::Bind(c, engine::Action::Quit, 0, 'Q'); }, vk::Escape,
         'Q', 10, phQuit},
    };
    for (const Case& c : cases) {
        GameWorld fresh{true, 6};
        TAAForm& game = *fresh.form;
        if (c.bind) c.bind(game.FControls);
        std::vector<uint64_t> slept;
        const uint64_t base = fresh.backend.presentCount();
        fresh.backend.onPresent = [&](const HeadlessBackend::PresentedFrame&) {
            const uint64_t n = fresh.backend.presentCount() - base;
            slept.push_back(fresh.backend.totalSleptMs());
            if (n == kFirstShown)
                fresh.backend.holdKeyAt(fresh.backend.virtualMs(), c.firstKey, 50);
            if (n == kSecondShown)
                fresh.backend.holdKeyAt(fresh.backend.virtualMs() + 600, c.secondKey, 50);
        };
        game.StartRound();
        game.TitleSequence();
        EXPECT_EQ(game.FPhase, c.phase) << c.label;
        ASSERT_GT(slept.size(), kFirstShown) << c.label;
        EXPECT_EQ(slept[kFirstShown] - slept[kFirstShown - 1], c.firstStayMs) << c.label;
    }
}

// The pictures' hints of their keys show the keys bound: as pictured while they are the game's
// first ones, drawn over with the player's otherwise, and nothing else of the picture changes.
TEST(TitleKeyHints, ShowTheKeysBound) {
    struct Case {
        const char* picture;
        engine::Action action;
        int slot, input;
        int firstRow; // where the hints begin
    };
    const Case cases[] = {
        {"Title1", engine::Action::GoOn, 0, 'G', 449},
        {"Title2", engine::Action::Quit, engine::kPadSlot, vk::PadBack, 400},
        {"Title2Daily", engine::Action::Daily, 0, 'T', 400},
        {"Title2", engine::Action::Daily, 0, 'T', 480}, // no row of it: as pictured
        {"Title1", engine::Action::GoOn, 1, 'G', 480},  // its second key: not pictured either
    };
    for (const Case& c : cases) {
        GameWorld pictured{true, 5}, bound{true, 5};
        ASSERT_TRUE(engine::Bind(bound.form->FControls, c.action, c.slot, c.input).changed());
        pictured.form->ShowTitlePicture(c.picture);
        bound.form->ShowTitlePicture(c.picture);
        const auto& before = pictured.backend.lastFrame().pixels;
        const auto& after = bound.backend.lastFrame().pixels;
        int above = 0, in = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 400; ++x) // left of the options label
                (y < c.firstRow ? above : in) += before[y * 640 + x] != after[y * 640 + x];
        EXPECT_EQ(above, 0) << c.picture << " " << c.input;
        EXPECT_EQ(in > 500, c.firstRow < 480) << c.picture << " " << c.input;
    }
}
