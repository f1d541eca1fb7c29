// The online tables on the high score screen, with a scripted service: offered in the local
// table's footer, then today's, the week's (where the service keeps one) and the whole table,
// ten entries a page, through which keys, a controller and the mouse move; an entry chosen is
// watched. Nothing waits for the service: a page on its way leaves the screen as it is, and a
// service that does not answer leaves the local table with one line saying so.
#include "highscore/HighScoreScreen.h"
#include "highscore/OnlineTablePage.h"
#include "highscore/TableTexts.h"
#include "highscore/ZandrelHighScore.h"
#include "screens/GameTexts.h"
#include "screens/RoundResult.h"
#include "support/GameFixture.h"
#include "support/ScriptedTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;
using engine::TableKind;
using Status = TOnlineTableView::Status;

namespace {

class OnlineTables : public ::testing::Test {
  protected:
    // Before the screen, which takes the tables as it is made.
    bool Connect() {
        tables.fill(TableKind::Today, 4, 100);
        tables.periods[TableKind::Today] = "2026-12-16";
        tables.fill(TableKind::Week, 7, 200);
        tables.periods[TableKind::Week] = "2026-W51";
        tables.fill(TableKind::Whole, 23, 300);
        form.OnlineTables = &tables;
        form.FPlayerName = "Player 2";
        form.WatchRecording = [this](const std::vector<uint8_t>& bytes, bool) {
            watched.push_back(bytes);
            return false;
        };
        return true;
    }

    // One pass with `keys` held, then one with them let go.
    void Press(std::initializer_list<int> keys) {
        for (int key : keys) world.backend.setKey(key, true);
        screen.Pass();
        for (int key : keys) world.backend.setKey(key, false);
        screen.Pass();
    }
    void Click(TPoint at) {
        world.backend.movePointer(at.X, at.Y);
        screen.Pass();
        world.backend.click(engine::MouseButtonCode::Left);
        screen.Pass();
    }
    // What the screen shows: the table (none for the local one), the first rank, the chosen one.
    struct Seen {
        std::optional<TableKind> kind;
        int64_t firstRank = 0;
        int64_t chosenRank = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen Shown() {
        const engine::TablePage* page = screen.View().Shown();
        if (!page) return {};
        Seen seen{page->kind, page->entries.empty() ? 0 : page->entries[0].rank, 0};
        if (screen.View().Selected() >= 0)
            seen.chosenRank = page->entries[static_cast<size_t>(screen.View().Selected())].rank;
        return seen;
    }
    // The rectangle's pixels of the last frame shown.
    std::vector<uint8_t> Shot(TRect rect) {
        std::vector<uint8_t> pixels;
        const auto& frame = world.backend.lastFrame().pixels;
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x) pixels.push_back(frame[y * 640 + x]);
        return pixels;
    }

    GameWorld world{true, 5};
    TAAForm& form = *world.form;
    ScriptedTables tables;
    bool connected = Connect();
    TZandrelHighScore table{5};
    THighScoreScreen screen{form, table, 1, true};
    std::vector<std::vector<uint8_t>> watched;
};

} // namespace

// The local table's footer names the key, the controller's button and the tables, and is itself
// the click target; the online answer, once it comes, stands there beside the key.
TEST_F(OnlineTables, TheLocalTableOffersThemInItsFooter) {
    for (const TLanguage language : kAllLanguages) {
        form.FLanguage = language;
        const TTableTexts& texts = TableTexts(language);
        std::optional<engine::ScoreAnswer> answer;
        form.OnlineAnswer = [&answer] { return answer; };
        THighScoreScreen local(form, table, 1, true);
        local.Show();
        local.Pass();
        const auto footer = [&](const std::string& line) {
            TPalette palette{};
            form.LoadPicture("HighScore", true, palette);
            form.DrawFooterText(628 - form.MeasureFooterText(line).X, 456, line, 0xFFFFFF);
            int different = 0;
            const auto& shown = world.backend.lastFrame().pixels;
            for (int y = 446; y < 480; ++y)
                for (int x = 440; x < 640; ++x)
                    different += shown[y * 640 + x] != form.GKScreen.BackSurface().Row(y)[x];
            return different;
        };
        EXPECT_EQ(footer(std::string(texts.Keys) + ": " + texts.Tables), 0);
        answer = engine::ScoreAnswer{engine::ScoreAnswer::Outcome::OnTheTable, 3, 40, {}};
        local.Pass();
        EXPECT_EQ(footer(std::string(texts.Keys) + " \x95 " + GameTexts(language).OnlineRank + "3"),
                  0);
        // A click on it opens today's table.
        world.backend.movePointer(600, 464);
        world.backend.click(engine::MouseButtonCode::Left);
        local.Pass();
        local.Pass();
        ASSERT_TRUE(local.View().Shown());
        EXPECT_EQ(local.View().Shown()->kind, TableKind::Today);
    }
}

TEST_F(OnlineTables, KeysAControllerAndTheMouseGoThroughTablesPagesAndEntries) {
    screen.Show();
    screen.Pass();
    struct Step {
        const char* what;
        std::function<void()> act;
        Seen seen;
    };
    const Step steps[] = {
        {"T: today's table", [&] { Press({vk::T}); }, {TableKind::Today, 1, 1}},
        {"Right: the week's", [&] { Press({vk::Right}); }, {TableKind::Week, 1, 1}},
        {"the pad's right shoulder: the whole table",
         [&] { Press({vk::PadRightShoulder}); },
         {TableKind::Whole, 1, 1}},
        {"Right at the last table stays", [&] { Press({vk::Right}); }, {TableKind::Whole, 1, 1}},
        {"Down twice", [&] { Press({vk::Down}), Press({vk::PadDown}); }, {TableKind::Whole, 1, 3}},
        {"the wheel: eight further down, onto the next page",
         [&] {
             world.backend.wheel(-8);
             screen.Pass();
             screen.Pass();
         },
         {TableKind::Whole, 11, 11}},
        {"Up past the first: the page before, its last entry",
         [&] { Press({vk::PadStickUp}); },
         {TableKind::Whole, 1, 10}},
        {"the page's arrow: the next page",
         [&] {
             Click({622, 464});
         },
         {TableKind::Whole, 11, 11}},
        {"again: the last page",
         [&] {
             Click({622, 464});
         },
         {TableKind::Whole, 21, 21}},
        {"its left arrow, before its ranks: the page before",
         [&] {
             const int32_t ranks = form.MeasureFooterText("Platz 21\x96"
                                                          "23 von 23")
                                       .X;
             Click({628 - ranks - 6, 464});
         },
         {TableKind::Whole, 11, 11}},
        {"the next page's arrow again",
         [&] {
             Click({622, 464});
         },
         {TableKind::Whole, 21, 21}},
        {"the heading's left arrow: the week's",
         [&] {
             Click({40, 134});
         },
         {TableKind::Week, 1, 1}},
        {"the pad's left shoulder: today's",
         [&] { Press({vk::PadLeftShoulder}); },
         {TableKind::Today, 1, 1}},
        {"the pointer rests on the third row",
         [&] {
             world.backend.movePointer(300, 170 + 2 * 27 + 10);
             screen.Pass();
         },
         {TableKind::Today, 1, 3}},
        {"Y goes round: the week's", [&] { Press({vk::PadY}); }, {TableKind::Week, 1, 1}},
        {"Escape: the local table", [&] { Press({vk::Escape}); }, {}},
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_EQ(Shown(), step.seen) << step.what;
        EXPECT_EQ(screen.View().GetStatus(), Status::Quiet) << step.what;
    }
    // The page shows what the service said, the player's own entry in yellow.
    Press({vk::T});
    ASSERT_TRUE(screen.View().Shown());
    const auto& entries = screen.View().Shown()->entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].name, "Player 2");
    const uint8_t yellow = form.GKScreen.MatchColor(255, 255, 0);
    const auto yellowIn = [&](int row) {
        int count = 0;
        for (uint8_t pixel : Shot({100, 175 + row * 27, 400, 192 + row * 27})) // its letters
            count += pixel == yellow;
        return count;
    };
    EXPECT_GT(yellowIn(1), 50) << "the player's own entry";
    EXPECT_EQ(yellowIn(2), 0);

    // Escape twice leaves: back to the local table, then off the screen.
    Press({vk::Escape});
    EXPECT_FALSE(screen.View().Shown());
    world.backend.setKey(vk::Escape, true);
    EXPECT_FALSE(screen.Pass());
}

// The arrow keys and the stick move the pointer as well (the backend steers it): those moves
// choose no row, the mouse's do.
TEST_F(OnlineTables, OnlyTheMouseChoosesTheRowUnderThePointer) {
    screen.Show();
    screen.Pass();
    Press({vk::T});
    const int fourthRow = 170 + 3 * 27 + 10;
    world.backend.setKey(vk::Down, true);
    world.backend.movePointer(300, fourthRow); // as the arrow key moves it
    screen.Pass();
    world.backend.setKey(vk::Down, false);
    world.backend.movePointer(300, fourthRow + 2); // coming to rest
    screen.Pass();
    screen.Pass();
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 2})) << "one row down, by the key";
    world.backend.movePointer(300, fourthRow); // the mouse
    screen.Pass();
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 4}));
}

TEST_F(OnlineTables, AServiceWithoutAWeeksTableIsSteppedOverBothWays) {
    tables.keepsWeek = false;
    screen.Show();
    screen.Pass();
    Press({vk::T});
    Press({vk::Right});
    EXPECT_EQ(Shown(), (Seen{TableKind::Whole, 1, 1}));
    Press({vk::Left});
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 1}));
    EXPECT_FALSE(screen.View().WeekKept());
    EXPECT_EQ(screen.View().GetStatus(), Status::Quiet);
}

// No answer: the local table stays, and one line in the top left corner says why; a service that
// answers late never holds the screen, whose keys work meanwhile.
TEST_F(OnlineTables, AnUnreachableOrSlowServiceLeavesTheScreenAsItIs) {
    screen.Show();
    screen.Pass();
    const std::vector<uint8_t> cornerBefore = Shot({0, 0, 400, 40});
    const std::vector<uint8_t> tableBefore = Shot({0, 40, 640, 480});
    tables.reachable = false;
    Press({vk::T});
    EXPECT_FALSE(screen.View().Shown());
    EXPECT_EQ(screen.View().GetStatus(), Status::Unreachable);
    EXPECT_NE(Shot({0, 0, 400, 40}), cornerBefore) << "the line says so";
    EXPECT_EQ(Shot({0, 40, 640, 480}), tableBefore) << "and the local table stays";

    tables.reachable = true;
    tables.pollsBeforeAnswer = -1; // on its way for ever
    const uint64_t slept = world.backend.totalSleptMs();
    Press({vk::T});
    for (int pass = 0; pass < 100; ++pass) screen.Pass();
    EXPECT_EQ(world.backend.totalSleptMs() - slept, 102u * 10) << "one rest a pass, no more";
    EXPECT_EQ(screen.View().GetStatus(), Status::Loading);
    EXPECT_FALSE(screen.View().Shown());
    Press({vk::Escape}); // stops the asking
    EXPECT_EQ(screen.View().GetStatus(), Status::Quiet);
    EXPECT_TRUE(screen.Pass()) << "the Escape that stopped it does not leave as well";

    tables.pollsBeforeAnswer = 30;
    Press({vk::T});
    for (int pass = 0; pass < 28; ++pass) screen.Pass();
    EXPECT_EQ(screen.View().GetStatus(), Status::Loading);
    for (int pass = 0; pass < 3; ++pass) screen.Pass();
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 1}));
}

TEST_F(OnlineTables, AChosenEntryIsWatchedAndOneThatDoesNotVerifyIsNot) {
    tables.recordings[101] = {1, 2, 3};
    screen.Show();
    screen.Pass();
    Press({vk::T});
    Press({vk::Down});
    Press({vk::Return});
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 2})) << "back on its page";

    // A click on a row chooses it; its recording does not replay to the entry.
    Click({300, 170 + 3 * 27 + 10});
    EXPECT_EQ(tables.recordingsAsked, (std::vector<int64_t>{101, 103}));
    EXPECT_EQ(watched.size(), 1u);
    EXPECT_EQ(screen.View().GetStatus(), Status::RecordingRefused);
    EXPECT_EQ(Shown(), (Seen{TableKind::Today, 1, 4}));
}

// The second title picture names the way to them in its footer where a table is named, and T
// opens them at today's table; they close back to the picture, which goes on as ever.
TEST_F(OnlineTables, TheSecondTitlePictureOpensThemWithT) {
    // Presents: first picture 55, its fade-out 51, the second picture 55.
    constexpr uint64_t kSecondShown = 55 + 51 + 55;
    const auto secondPicture = [&](bool offered) {
        GameWorld title{true, 5};
        if (offered) title.form->OnlineTables = &tables;
        title.backend.setKey(vk::Space, true);
        std::vector<uint8_t> shown;
        bool opened = false;
        title.backend.onPresent = [&](const engine::HeadlessBackend::PresentedFrame& frame) {
            const uint64_t n = title.backend.presentCount();
            const double now = title.backend.virtualMs();
            if (n == 56) title.backend.setKey(vk::Space, false);
            if (n == kSecondShown) {
                shown = frame.pixels;
                if (!offered) title.backend.keyDownAt(now + 500, vk::Escape);
                title.backend.holdKeyAt(now + 500, vk::T, 100);
            }
            if (!opened && title.form->FPhase == phTitle && !tables.asked.empty()) {
                opened = true;
                title.backend.holdKeyAt(now + 300, vk::Escape, 50); // to the local table
                title.backend.holdKeyAt(now + 600, vk::Escape, 50); // off the tables
                title.backend.holdKeyAt(now + 1500, vk::Space, 300);
                title.backend.holdKeyAt(now + 4000, vk::Return, 100);
            }
        };
        title.form->TitleSequence();
        title.backend.onPresent = nullptr;
        EXPECT_EQ(title.form->FPhase, offered ? phTitle : phQuit);
        return shown;
    };
    const std::vector<uint8_t> plain = secondPicture(false);
    EXPECT_TRUE(tables.asked.empty());
    const std::vector<uint8_t> offered = secondPicture(true);
    ASSERT_FALSE(tables.asked.empty());
    EXPECT_EQ(tables.asked[0].kind, TableKind::Today);
    int label = 0, elsewhere = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != offered[i]) ++(i / 640 >= 450 && i % 640 < 100 ? label : elsewhere);
    EXPECT_GT(label, 100) << "T: Online in the footer's left";
    EXPECT_EQ(elsewhere, 0);
}
