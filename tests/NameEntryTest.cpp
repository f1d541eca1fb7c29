// Name entry on the headless backend: typed characters through the window's key-press event,
// Backspace and Enter by key state, one pass per flip.
#include "assets/Bitmap.h"
#include "recording/RoundReplay.h"
#include "screens/NameChars.h"
#include "support/NameScreen.h"
#include "support/ScriptedTickets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_support;

namespace {

class NameEntry : public NameScreen {
  protected:
    std::function<void()> Type(const std::string& text) {
        return [this, text] {
            for (char c : text) world.backend.type(static_cast<uint8_t>(c));
        };
    }
    std::function<void()> Key(int key, bool down) {
        return [this, key, down] { world.backend.setKey(key, down); };
    }
    std::function<void()> Nothing() {
        return [] {};
    }
};

} // namespace

TEST_F(NameEntry, TheNameIsShownWithTheCaretAfterIt) {
    form.FPlayerName = "Anna";
    Run({Nothing()});
    ASSERT_EQ(passFrames.size(), 1u);
    // The picture under its own palette with the name and caret in white on top.
    TBitmap picture;
    picture.LoadFromResourceName("Name");
    form.GKScreen.SetPalette(picture.Palette());
    TPalette palette{};
    form.LoadPicture("Name", true, palette);
    form.DrawOutlinedText(200, 250, "Anna_", 0xFFFFFF);
    const TGKSurface& expected = form.GKScreen.BackSurface();
    int different = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) different += passFrames[0][y * 640 + x] != expected.Row(y)[x];
    EXPECT_EQ(different, 0);
    EXPECT_NE(passFrames[0], picture.Pixels()) << "the name is drawn";
}

TEST_F(NameEntry, BackspaceHeldForTwoPassesDeletesOneLetterThenLettersFollow) {
    form.FPlayerName = "Anna";
    Run({Key(8, true), Nothing(),
         [&] {
             world.backend.setKey(8, false);
             world.backend.type('x');
         },
         Type("y")});
    EXPECT_EQ(form.FPlayerName, "Annxy");
    EXPECT_DOUBLE_EQ(sleptMs, 80 + 2 * 20) << "one Backspace pause, one for each letter";
}

TEST_F(NameEntry, AFullNameTakesNoMoreUntilABackspaceStep) {
    form.FPlayerName = "ABCDEFGHIJKLMNOPQRST";
    Run({Type("X"), Nothing(), Key(8, true), [&] {
             world.backend.setKey(8, false);
             world.backend.type('Y');
         }});
    EXPECT_EQ(form.FPlayerName, "ABCDEFGHIJKLMNOPQRSY");
    EXPECT_EQ(form.FPlayerName.size(), 20u);
}

// Every Windows-1252 code against the name rules, as name entry, the name picker and the replay's
// check of a recording (which the score service uses) apply them.
TEST(NameRules, AcceptExactlyTheseCharactersOfAllTwoHundredFiftySixCodes) {
    const std::string accepted =
        " !\"$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xA7"
        // \u0160 \u0161 \u0152 \u0153 \u017D \u017E \u0178
        "\x8A\x9A\x8C\x9C\x8E\x9E\x9F"
        // \u00C0 ... \u00FF without \u00D7 and \u00F7
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
        "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
        "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    EXPECT_EQ(accepted.size(), 81u + 69u) << "the ASCII rules and the 69 letters with diacritics";
    for (int code = 0; code < 256; ++code) {
        const bool expected = accepted.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(NameChars[code], expected) << "code " << code;
        EXPECT_EQ(recording::ValidPlayerName("Jo" + std::string(1, static_cast<char>(code))),
                  expected)
            << "code " << code;
    }
    EXPECT_TRUE(recording::ValidPlayerName("J\xFCrgen M\xFC\xDF \xC5se \x8Cil"));
    EXPECT_FALSE(recording::ValidPlayerName(std::string(MaxNameLength + 1, '\xE4')));
}

// Typed through the screen, twenty codes at a time: each batch leaves exactly its accepted
// characters, in the order they were typed (and the name kept without spaces around it).
TEST_F(NameEntry, TypingAddsTheAcceptedCharactersOfAllCodesAndIgnoresTheOthers) {
    for (int first = 0; first < 256; first += 20) {
        std::string typed, expected;
        for (int code = first; code < std::min(first + 20, 256); ++code) {
            typed += static_cast<char>(code);
            if (NameChars[code]) expected += static_cast<char>(code);
        }
        form.FPlayerName.clear();
        form.FPhase = phTitle;
        Run({Type(typed)});
        EXPECT_EQ(form.FPlayerName, TrimmedName(expected)) << "codes " << first << " ...";
    }
}

TEST_F(NameEntry, SeveralCharactersInOnePassAreAllTakenInOrder) {
    form.FPlayerName = "Bo";
    Run({Type("xyb")});
    EXPECT_EQ(form.FPlayerName, "Boxyb");
    EXPECT_DOUBLE_EQ(sleptMs, 20) << "one pause for the pass that took them";
}

// A name typed at once, while the screen still fades in, arrives whole and in order; what does
// not fit the longest name is left out.
TEST_F(NameEntry, FastTypingDuringTheFadeInIsKeptInOrder) {
    const std::string name = "J\xFCrgen M\xFCller";
    for (const auto& [typed, kept] :
         {std::pair{name, name},
          std::pair{name + " und Anna",
                    std::string(name + " und Anna").substr(0, MaxNameLength)}}) {
        form.FPlayerName.clear();
        world.backend.typeTextAt(world.backend.virtualMs() + 200, typed); // during the fade-in
        Run({Nothing()});
        EXPECT_EQ(form.FPlayerName, kept);
    }
}

TEST_F(NameEntry, EnterHeldAtOnceKeepsWhatWasTypedWhileTheScreenFadedIn) {
    form.FPlayerName = "Carla";
    world.backend.type('Y'); // on the screen before: consumed there
    world.backend.typeAt(world.backend.virtualMs() + 200, 'Z'); // while this one fades in
    world.backend.setKey(13, true);
    Run({});
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(form.FPlayerName, "CarlaZ");
    EXPECT_EQ(form.GKScreen.HardwarePalette(), TPalette{}) << "ends faded to black";
}

TEST_F(NameEntry, EnterEndsTheEntryAfterACharacterTypedInTheSamePass) {
    form.FPlayerName = "Ann";
    Run({[&] {
        world.backend.type('e');
        world.backend.setKey(13, true);
    }});
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(form.FPlayerName, "Anne");
}

TEST_F(NameEntry, AnEmptyNameIsAcceptedAndBackspaceOnItOnlyPauses) {
    form.FPlayerName = "";
    Run({Key(8, true), Nothing()});
    EXPECT_EQ(form.FPlayerName, "");
    EXPECT_DOUBLE_EQ(sleptMs, 80) << "one Backspace pause for the press";
}

namespace {

// Name entry with Backspace pressed at a virtual time: the times at which a letter went.
struct Deleting {
    std::vector<double> deletedAtMs;
    double pressedAtMs = 0;
};

Deleting DeleteWhile(GameWorld& world,
                     const std::function<void(engine::HeadlessBackend&, double atMs)>& press) {
    TAAForm& form = *world.form;
    form.FPlayerName = "ABCDEFGHIJKLMNOPQRST";
    Deleting run;
    run.pressedAtMs = world.backend.virtualMs() + 2000; // well after the fade-in
    press(world.backend, run.pressedAtMs);
    size_t length = form.FPlayerName.size();
    world.backend.onPresent = [&](const engine::HeadlessBackend::PresentedFrame& frame) {
        for (; length > form.FPlayerName.size(); --length) run.deletedAtMs.push_back(frame.timeMs);
        if (frame.timeMs > run.pressedAtMs + 3000) world.backend.setKey(vk::Return, true);
    };
    form.EnterName();
    world.backend.onPresent = nullptr;
    return run;
}

} // namespace

// Backspace deletes one letter a press, however short or long the press, and repeats only once
// it has been held for 0.4 seconds: then one letter a pass, each pass pausing 80 ms.
TEST_F(NameEntry, BackspaceDeletesOneLetterAPressAndRepeatsAfterAPause) {
    // A pass that deletes pauses, then shows the name: on the frame after next at the latest.
    const double pass = 80 + engine::HeadlessBackend::kFrameMs;
    const double shown = pass + engine::HeadlessBackend::kFrameMs;
    for (const double heldMs : {0.0, 40.0, 100.0, 150.0, 390.0}) {
        GameWorld fresh{true, 4};
        const Deleting run = DeleteWhile(fresh, [heldMs](engine::HeadlessBackend& b, double at) {
            if (heldMs == 0) {
                b.typeAt(at, '\b'); // a tap between two looks arrives typed alone
            } else {
                b.typeAt(at, '\b');
                b.holdKeyAt(at, vk::Back, heldMs);
            }
        });
        ASSERT_EQ(run.deletedAtMs.size(), 1u) << heldMs << " ms";
        EXPECT_LE(run.deletedAtMs[0] - run.pressedAtMs, shown) << heldMs << " ms";
    }

    GameWorld held{true, 4};
    const Deleting run = DeleteWhile(
        held, [](engine::HeadlessBackend& b, double at) { b.holdKeyAt(at, vk::Back, 1000); });
    ASSERT_GE(run.deletedAtMs.size(), 7u);
    EXPECT_LE(run.deletedAtMs[0] - run.pressedAtMs, shown);
    const double pause = run.deletedAtMs[1] - run.deletedAtMs[0];
    EXPECT_GE(pause, 400) << "the second letter waits for the repeat";
    EXPECT_LT(pause, 400 + pass);
    for (size_t i = 2; i < run.deletedAtMs.size(); ++i)
        EXPECT_NEAR(run.deletedAtMs[i] - run.deletedAtMs[i - 1], pass, 1) << "letter " << i;
    EXPECT_LE(run.deletedAtMs.back(), run.pressedAtMs + 1000 + shown) << "none after the release";
}

// Pressed while the picture fades in, Backspace and Enter count once it is up.
TEST_F(NameEntry, BackspaceAndEnterPressedDuringTheFadeInCount) {
    form.FPlayerName = "Eva";
    world.backend.holdKeyAt(world.backend.virtualMs() + 300, vk::Back, 50);
    world.backend.holdKeyAt(world.backend.virtualMs() + 500, vk::Return, 50);
    Run({});
    EXPECT_EQ(passes, 1u) << "Enter ended the entry at its first pass";
    EXPECT_EQ(form.FPlayerName, "Ev");
}

// A keyboard that only types (a phone's, through the page's text field) ends the entry with a
// typed Enter and deletes with a typed Backspace; the machine is told that text is taken while
// the screen shows, so that a phone shows its keyboard, and no longer once it is gone.
TEST_F(NameEntry, TypedEnterAndBackspaceWorkAsTheKeysAndTextEntryIsOnMeanwhile) {
    form.FPlayerName = "Ann";
    bool onMeanwhile = false;
    Run({[&] {
        onMeanwhile = world.backend.textEntry();
        world.backend.typeTextAt(world.backend.virtualMs(), "a\bie\r");
    }});
    EXPECT_EQ(passes, 1u) << "the typed Enter ended it";
    EXPECT_EQ(form.FPlayerName, "Annie");
    EXPECT_TRUE(onMeanwhile);
    EXPECT_FALSE(world.backend.textEntry());
}

TEST_F(NameEntry, EscapeTypedDuringEntryOnlyMarksThePhase) {
    form.FPlayerName = "Dan";
    form.FPhase = phTitle;
    Run({Type("\x1B"), Type("i")});
    EXPECT_EQ(form.FPlayerName, "Dani");
    EXPECT_EQ(form.FPhase, phAborted); // the title sequence overwrites it when it ends
}

// A name is kept without spaces before or after it, which nobody sees; spaces alone are the
// empty name.
TEST_F(NameEntry, SpacesAroundTheNameAreNotKept) {
    for (const auto& [typed, kept] : {std::pair<std::string, std::string>{"  Ada  ", "Ada"},
                                      {"J\xFCrgen M\xFC\xDF    ", "J\xFCrgen M\xFC\xDF"},
                                      {"Ada Lovelace", "Ada Lovelace"},
                                      {"     ", ""}}) {
        form.FPlayerName.clear();
        passFrames.clear();
        Run({Type(typed)});
        EXPECT_EQ(form.FPlayerName, kept) << typed;
    }
}

namespace {

// The pixels of the line over the name's field where today's round is spoken of, in a pass's
// frame, that differ from those of the first pass.
int LineChanged(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& first) {
    int changed = 0;
    for (int y = 200; y < 232; ++y)
        for (int x = 0; x < 640; ++x) changed += frame[y * 640 + x] != first[y * 640 + x];
    return changed;
}

} // namespace

// Before today's round the screen asks, beside itself, whether the name has played today, once
// the name has rested, and says so above the field when it has: for the name as it stands, and
// for a name changed since only once that name has been asked about. Before another round it
// asks nothing.
TEST_F(NameEntry, BeforeTodaysRoundItSaysWhenTheNameHasPlayedToday) {
    ScriptedTickets tickets;
    form.Tickets = &tickets;
    tickets.standings = {{engine::DayStanding{560, 3, 41}, 3}, {std::nullopt, 0}};
    form.AskForTicket(true);
    form.FPlayerName = "Ada";
    std::vector<std::function<void()>> script(30, Nothing());
    script.push_back(Type("x"));
    for (int i = 0; i < 40; ++i) script.push_back(Nothing());
    Run(script);
    EXPECT_EQ(tickets.standingsAsked, (std::vector<std::string>{"Ada", "Adax"}));
    ASSERT_EQ(passFrames.size(), script.size());
    // Asked at once for the name it opened with, answered after three polls; gone for "Adax".
    EXPECT_EQ(LineChanged(passFrames[1], passFrames[0]), 0) << "nothing until the answer";
    EXPECT_GT(LineChanged(passFrames[10], passFrames[0]), 500) << "Ada has played today";
    EXPECT_EQ(LineChanged(passFrames[35], passFrames[0]), 0) << "Adax has not been asked about";
    EXPECT_EQ(LineChanged(passFrames.back(), passFrames[0]), 0) << "Adax has not played";

    ScriptedTickets normal;
    form.Tickets = &normal;
    form.AskForTicket(false);
    passFrames.clear();
    Run({Nothing(), Nothing()});
    EXPECT_TRUE(normal.standingsAsked.empty());
}
