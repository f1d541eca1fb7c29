// The high score table: insertion rule, the "Highscore.dat" format, and the flow that enters a
// round's score and shows the table.
#include "assets/Bitmap.h"
#include "engine/Exception.h"
#include "highscore/ZandrelHighScore.h"
#include "screens/GameTexts.h"
#include "screens/RoundResult.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>

using namespace testing_support;
namespace fs = std::filesystem;

// GoogleTest finds this function through the namespace of the entry type, so it stands outside the
// unnamed namespace below. A failed comparison then prints entries as "Ada" 40.
void PrintTo(const THighScoreEntry& entry, std::ostream* out) {
    *out << '"' << entry.Name << "\" " << entry.Score;
}

namespace {

// In table order, from place 1 to place 5. As all of them score zero, a new entry pushes the last
// one out first: after one insertion at the top, the first four remain.
const char* const kDefaultNames[5] = {"Quon Software", "www.zandrel.example.org", "Freeware und",
                                      "Shareware", "**********************"};

// Binary mode keeps Windows from translating line ends inside the data. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement and the bytes can be read back right after the call.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Appends the value lowest byte first, whatever the byte order of the machine. The cast to
// unsigned comes before the shift so that negative scores give their two's complement bytes: -25
// becomes E7 FF FF FF.
void Put32(std::vector<uint8_t>& out, int32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A table file laid out by hand: magic, padding, count, then 36-byte records.
std::vector<uint8_t> TableFile(const std::string& magic, int32_t count,
                               const std::vector<THighScoreEntry>& entries) {
    // Three letters and a zero make four bytes, the count takes bytes 4 to 7, and the first record
    // starts at byte 8. The count is a parameter of its own, so a test can write a header that
    // disagrees with the records.
    std::vector<uint8_t> bytes(magic.begin(), magic.end());
    bytes.push_back(0);
    Put32(bytes, count);
    for (const auto& entry : entries) {
        // A record is one length byte, 31 bytes of text filled up with zeros, and four bytes of
        // score, 36 in all. Names passed in must fit into the 31 bytes, because the length byte is
        // written from the full size.
        bytes.push_back(static_cast<uint8_t>(entry.Name.size()));
        for (size_t i = 0; i < 31; ++i) bytes.push_back(i < entry.Name.size() ? entry.Name[i] : 0);
        Put32(bytes, entry.Score);
    }
    return bytes;
}

std::vector<THighScoreEntry> Entries(const THighScore& table) {
    std::vector<THighScoreEntry> entries;
    // Places count from 1 to Count(), unlike the vector, so place 1 ends up at index 0.
    for (int32_t i = 1; i <= table.Count(); ++i) {
        THighScoreEntry entry;
        table.GetEntry(i, entry);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<THighScoreEntry> Defaults() {
    std::vector<THighScoreEntry> entries;
    for (const char* name : kDefaultNames) entries.push_back({name, 0});
    return entries;
}

std::vector<THighScoreEntry> Numbered(int count) {
    std::vector<THighScoreEntry> entries;
    // Scores fall from 999 downwards, so the list is already in table order. The first five of
    // Numbered(10) equal Numbered(5), which the header count test relies on.
    for (int i = 1; i <= count; ++i) entries.push_back({"Player " + std::to_string(i), 1000 - i});
    return entries;
}

} // namespace

// --- the table ------------------------------------------------------------------------------

TEST(HighScoreTable, ANewGameTableHoldsTheFiveDefaultsWithScoreZero) {
    TZandrelHighScore table(5);
    EXPECT_EQ(Entries(table), Defaults());
    EXPECT_LE(std::string(kDefaultNames[1]).size(), 30u);
    // Changing an entry first shows that SetCount resets the contents even when the number stays
    // at five.
    table.SetEntry(1, {"Someone", 7});
    table.SetCount(5); // a fresh array gets the game's defaults again
    EXPECT_EQ(Entries(table), Defaults());
}

// One insertion into a full table of five. The place counts from 1, and -1 means that the score
// did not qualify and the table must be unchanged. The label becomes part of the test's name, so
// it may hold only letters and digits.
struct InsertCase {
    const char* label;
    std::array<int32_t, 5> scores; // entries "A" ... "E"
    int32_t score;
    int32_t place;
    const char* namesAfter; // "n" is the new entry
    std::array<int32_t, 5> scoresAfter;
};

class HighScoreInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(HighScoreInsert, PlacesTheNewEntryByItsRankAndTiesGoBelow) {
    const InsertCase& c = GetParam();
    // The plain base table is enough here: all five entries are filled in by the test, so the
    // game's default names play no part.
    THighScore table(5);
    // The letters record the starting places, so the order afterwards reads as one string.
    // Inserting 80 into 100, 80, 80, 50, 20 gives "ABCnD": the new entry goes below both equal
    // scores to place 4, D moves to place 5 and E drops out.
    for (int i = 0; i < 5; ++i) table.SetEntry(i + 1, {std::string(1, char('A' + i)), c.scores[i]});
    EXPECT_EQ(table.Insert("n", c.score), c.place);
    std::string names;
    std::array<int32_t, 5> scores{};
    for (int i = 0; i < 5; ++i) {
        THighScoreEntry entry;
        table.GetEntry(i + 1, entry);
        names += entry.Name;
        scores[i] = entry.Score;
    }
    EXPECT_EQ(names, c.namesAfter);
    EXPECT_EQ(scores, c.scoresAfter);
}

// The rows cover both sides of the qualifying limit. A score equal to the last one gets in and
// replaces it, which is why 0 enters an all-zero table at place 5, while 79 against a last score
// of 80 returns -1.
INSTANTIATE_TEST_SUITE_P(
    Rule, HighScoreInsert,
    ::testing::Values(
        InsertCase{
            "ZeroOnAllZeroTakesTheLastPlace", {0, 0, 0, 0, 0}, 0, 5, "ABCDn", {0, 0, 0, 0, 0}},
        InsertCase{"OneOnAllZeroComesFirst", {0, 0, 0, 0, 0}, 1, 1, "nABCD", {1, 0, 0, 0, 0}},
        InsertCase{"NegativeDoesNotQualify", {0, 0, 0, 0, 0}, -25, -1, "ABCDE", {0, 0, 0, 0, 0}},
        InsertCase{"TieGoesAfterEqualScores",
                   {100, 80, 80, 50, 20},
                   80,
                   4,
                   "ABCnD",
                   {100, 80, 80, 80, 50}},
        InsertCase{"TieWithTheLastReplacesIt",
                   {100, 80, 80, 80, 80},
                   80,
                   5,
                   "ABCDn",
                   {100, 80, 80, 80, 80}},
        InsertCase{"BelowTheLastDoesNotQualify",
                   {100, 80, 80, 80, 80},
                   79,
                   -1,
                   "ABCDE",
                   {100, 80, 80, 80, 80}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HighScoreTable, NamesAreCutToThirtyCharacters) {
    TZandrelHighScore table(5);
    const std::string name31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    // Guards the literal: with a shorter name the cut below would not be tested at all.
    ASSERT_EQ(name31.size(), 31u);
    ASSERT_EQ(table.Insert(name31, 10), 1);
    THighScoreEntry entry;
    table.GetEntry(1, entry);
    EXPECT_EQ(entry.Name, name31.substr(0, 30));
}

TEST(HighScoreTable, IndicesOutsideTheTableAreIgnored) {
    TZandrelHighScore table(5);
    // The recognisable contents show that a bad index leaves the caller's entry as it was, without
    // clearing it. Index 0 lies just below the first place and 6 just above the last.
    THighScoreEntry entry{"untouched", 3};
    table.GetEntry(0, entry);
    table.GetEntry(6, entry);
    EXPECT_EQ(entry, (THighScoreEntry{"untouched", 3}));
    table.SetEntry(6, {"x", 1});
    table.InsertAt(0, {"x", 1});
    EXPECT_EQ(Entries(table), Defaults());
    // A table with no places has no last score to beat, so even 100 does not qualify.
    EXPECT_EQ(THighScore(0).Insert("x", 100), -1);
}

// --- the file -------------------------------------------------------------------------------

class HighScoreFile : public ::testing::Test {
  protected:
    // The folder must be declared before the file path, since members are initialised in that
    // order and the path is built from the folder. GoogleTest makes a new fixture for each test,
    // so no file carries over.
    TempDir folder;
    fs::path file = folder.path() / "Highscore.dat";
};

TEST_F(HighScoreFile, SaveWritesTheFormatByteForByte) {
    TZandrelHighScore table(5);
    table.Insert("J\xE4ger", 40); // Windows-1252: one byte per character
    // SetEntry writes straight into place 5 without applying the ranking rule, and so gets a
    // negative score into the table. It overwrites the fourth default, which the insertion above
    // has moved down to the last place.
    table.SetEntry(5, {"Minus", -25});
    table.Save(file.string());
    std::vector<THighScoreEntry> expected = {{"J\xE4ger", 40},
                                             {kDefaultNames[0], 0},
                                             {kDefaultNames[1], 0},
                                             {kDefaultNames[2], 0},
                                             {"Minus", -25}};
    const auto bytes = ReadBytes(file);
    // Four bytes of magic, four of count and five records of 36 bytes: 4 + 4 + 180 = 188.
    EXPECT_EQ(bytes.size(), 188u);
    EXPECT_EQ(bytes, TableFile("QHS", 5, expected));
    EXPECT_EQ(bytes[8], 5); // "Jäger" is five bytes long
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<uint8_t>{0xE7, 0xFF, 0xFF, 0xFF})); // -25, little-endian

    // Reading into a second table proves the way back as well, including the single-byte umlaut
    // and the sign of the negative score.
    TZandrelHighScore reloaded(5);
    reloaded.Load(file.string());
    EXPECT_EQ(Entries(reloaded), expected);
}

TEST_F(HighScoreFile, TheHeaderCountIsIgnoredWhenReading) {
    // Ten entries: the first five are read. Count 3 with five entries: all five are read.
    for (const auto& [count, stored] : {std::pair{10, 10}, std::pair{3, 5}}) {
        // The first file holds 8 + 10 * 36 = 368 bytes, and what follows the fifth record is left
        // unread. The table's own size decides how many records are read.
        WriteBytes(file, TableFile("QHS", count, Numbered(stored)));
        TZandrelHighScore table(5);
        table.Load(file.string());
        EXPECT_EQ(Entries(table), Numbered(5)) << "header count " << count;
    }
}

TEST_F(HighScoreFile, AWrongMagicInAnyByteOrLetterCaseGivesTheDefaults) {
    // Each of the three letters is wrong once, then come variants that differ only in case.
    for (const char* magic : {"XHS", "QXS", "QHX", "qhs", "Qhs", "QHs"}) {
        WriteBytes(file, TableFile(magic, 5, Numbered(5)));
        TZandrelHighScore table(5);
        // A new table already holds the defaults, so one entry is changed first. Otherwise a Load
        // that did nothing would pass too.
        table.SetEntry(1, {"before", 1});
        table.Load(file.string());
        EXPECT_EQ(Entries(table), Defaults()) << magic;
    }
}

TEST_F(HighScoreFile, AMissingOrUnopenableFileGivesTheDefaultsSilently) {
    TZandrelHighScore table(5);
    table.SetEntry(1, {"before", 1});
    EXPECT_FALSE(CanOpenFile(file.string()));
    EXPECT_NO_THROW(table.Load(file.string()));
    EXPECT_EQ(Entries(table), Defaults());

    fs::create_directory(file); // a folder of that name cannot be opened as a file
    EXPECT_FALSE(CanOpenFile(file.string()));
    // The previous Load has restored the defaults, so the marker is needed again for the second
    // half.
    table.SetEntry(1, {"before", 1});
    EXPECT_NO_THROW(table.Load(file.string()));
    EXPECT_EQ(Entries(table), Defaults());
}

TEST_F(HighScoreFile, AFileCutShortRaisesAnInOutErrorAndLeavesTheTable) {
    const auto whole = TableFile("QHS", 5, Numbered(5));
    // The cuts fall at an empty file, inside the header, right after the header, inside the third
    // record and one byte before the end.
    for (size_t size : {size_t{0}, size_t{7}, size_t{8}, size_t{100}, size_t{187}}) {
        WriteBytes(file, std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        // The file does open, so the error below comes from reading. A file that cannot be opened
        // gives the defaults without an error.
        ASSERT_TRUE(CanOpenFile(file.string()));
        TZandrelHighScore table(5);
        EXPECT_THROW(table.Load(file.string()), EInOutError) << size << " bytes";
        // No part of the file may reach the table: with 100 bytes two complete records are there,
        // and neither of them shows up.
        EXPECT_EQ(Entries(table), Defaults()) << size << " bytes";
    }
}

TEST_F(HighScoreFile, AFailedSaveLeavesTheOldFileIntact) {
    TZandrelHighScore old(5);
    old.Insert("Old", 50);
    old.Save(file.string());
    const auto before = ReadBytes(file);

    // The new table is written beside the file first; a folder in that place makes it fail.
    fs::create_directory(file.string() + ".tmp");
    // A file inside makes the folder non-empty, so it cannot simply be removed or replaced as an
    // empty one could.
    WriteBytes(fs::path(file.string() + ".tmp") / "keep", {1});
    TZandrelHighScore changed(5);
    changed.Insert("New", 90);
    EXPECT_THROW(changed.Save(file.string()), EInOutError);
    EXPECT_EQ(ReadBytes(file), before);

    // A folder where the file itself should be cannot be replaced either.
    EXPECT_THROW(changed.Save((folder.path() / "missing-folder" / "Highscore.dat").string()),
                 EInOutError);
}

// --- the flow and the screen --------------------------------------------------------------

namespace {

TPalette PictureColours(const char* name) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(name);
    return bitmap.Palette();
}

class HighScoreFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        form.FPlayerName = "Tester";
        world.backend.setKey(32, true); // Space ends the wait at its first test
    }
    fs::path file() const { return world.folder.path() / "Highscore.dat"; }
    TZandrelHighScore Stored() const {
        TZandrelHighScore table(5);
        table.Load(file().string());
        return table;
    }
    // The high score screen after `result`, with `answer` in its footer: where the result ends,
    // and the leftmost column right of it that the answer changed from `picture`.
    struct FooterSpan {
        int resultEnd, answerLeft;
    };
    FooterSpan ShowAnswer(const TBitmap& picture, const TRoundResult& result,
                          const engine::ScoreAnswer& answer) {
        form.FScore = result.score;
        form.FShotsFired = result.shots;
        form.FHits = result.hits;
        form.OnlineAnswer = [answer] { return std::optional<engine::ScoreAnswer>(answer); };
        form.RunHighScores();
        const TGameTexts& texts = GameTexts(form.FLanguage);
        const int resultEnd = 12 + form.MeasureFooterText(RoundResultLine(texts, result)).X;
        const auto& shown = world.backend.lastFrame().pixels;
        int left = 640;
        for (int y = 446; y < 480; ++y)
            for (int x = resultEnd + 1; x < left; ++x)
                if (shown[y * 640 + x] != picture.Pixel(x, y)) left = x;
        return {resultEnd, left};
    }
    // How many pixels of each row band the texts drew in yellow (beyond the picture's own).
    std::array<int, 5> YellowPixelsPerRow() {
        TBitmap picture;
        picture.LoadFromResourceName("HighScore");
        const uint8_t yellow = form.GKScreen.MatchColor(255, 255, 0);
        std::array<int, 5> counts{};
        const auto& shown = world.backend.lastFrame().pixels;
        for (int row = 0; row < 5; ++row)
            for (int y = 250 + 40 * row; y < 250 + 40 * row + 28; ++y)
                for (int x = 0; x < 640; ++x)
                    counts[row] += (shown[y * 640 + x] == yellow) - (picture.Pixel(x, y) == yellow);
        return counts;
    }

    // The world must come before the reference below, which is bound to the form it owns.
    GameWorld world{true, 5};
    TAAForm& form = *world.form;
};

} // namespace

TEST_F(HighScoreFlow, FirstRunCreatesTheFileWithTheRoundOnTopInYellow) {
    form.FScore = 40;
    form.RunHighScores();
    EXPECT_EQ(fs::file_size(file()), 188u);
    std::vector<THighScoreEntry> expected = {{"Tester", 40}};
    for (int i = 0; i < 4; ++i) expected.push_back({kDefaultNames[i], 0});
    EXPECT_EQ(Entries(Stored()), expected);

    // The hardware palette equals the picture's own colours only when the fade in has run to its
    // end and the table is still lit.
    EXPECT_EQ(form.GKScreen.HardwarePalette(), PictureColours("HighScore"));
    const auto yellow = YellowPixelsPerRow();
    EXPECT_GT(yellow[0], 0);
    for (int row = 1; row < 5; ++row) EXPECT_EQ(yellow[row], 0) << "row " << row + 1;
}

TEST_F(HighScoreFlow, TheNewEntryIsYellowWhereverItLandsAndNowhereWhenItDoesNotQualify) {
    for (const auto& [score, place] : {std::pair{0, 5}, std::pair{-25, -1}}) {
        // Each score has to start from the defaults. Without this, the entry saved in the first
        // pass would still be there in the second.
        fs::remove(file());
        form.FScore = score;
        form.RunHighScores();
        const auto yellow = YellowPixelsPerRow();
        // A place of -1 equals no row number, so in that case all five rows must be free of
        // yellow.
        for (int row = 1; row <= 5; ++row)
            EXPECT_EQ(yellow[row - 1] > 0, row == place) << "score " << score << ", row " << row;
        EXPECT_EQ(fs::file_size(file()), 188u) << "written on every run";
        std::vector<THighScoreEntry> expected = Defaults();
        if (place == 5) expected[4] = {"Tester", 0}; // the row of asterisks is replaced
        EXPECT_EQ(Entries(Stored()), expected) << "score " << score;
    }
}

TEST_F(HighScoreFlow, ATruncatedFileIsReplacedByTheDefaultsWithTheNewEntry) {
    const auto whole = TableFile("QHS", 5, Numbered(5));
    WriteBytes(file(), std::vector<uint8_t>(whole.begin(), whole.begin() + 100));
    form.FScore = 15;
    // Goes through the phase and one step, not straight to RunHighScores, so an exception leaving
    // the flow would show in the dropped count, and the change to the title can be checked.
    form.FPhase = phHighScore;
    world.step();
    EXPECT_EQ(world.application.DroppedExceptions(), 0);
    EXPECT_EQ(form.FPhase, phTitle);
    EXPECT_EQ(fs::file_size(file()), 188u);
    THighScoreEntry first;
    Stored().GetEntry(1, first);
    // The failed read leaves the defaults in the table, so 15 beats their zeros and comes first.
    EXPECT_EQ(first, (THighScoreEntry{"Tester", 15}));
}

TEST_F(HighScoreFlow, AnUnwritableFileStillShowsTheTable) {
    // A folder under the file's name blocks both directions: loading falls back to the defaults,
    // and saving cannot put a file there. The error must stay inside RunHighScores, and the table
    // is drawn from memory.
    fs::create_directory(file());
    form.FScore = 15;
    EXPECT_NO_THROW(form.RunHighScores());
    EXPECT_EQ(form.GKScreen.HardwarePalette(), PictureColours("HighScore"));
    EXPECT_GT(YellowPixelsPerRow()[0], 0);
}

TEST_F(HighScoreFlow, SpaceOrEscapeHeldDuringTheFadeEndsTheWaitAtTheFirstTest) {
    for (int key : {32, 27}) {
        // SetUp holds Space down. It is released here so that in the second pass Escape alone ends
        // the wait.
        world.backend.setKey(32, false);
        world.backend.setKey(key, true);
        const auto slept = world.backend.totalSleptMs();
        form.RunHighScores();
        // Exactly one 10 ms sleep: the key is seen at the first test. The frames of the fade pass
        // time on the virtual clock but do not count as sleep.
        EXPECT_EQ(world.backend.totalSleptMs() - slept, 10u) << "key " << key;
        world.backend.setKey(key, false);
    }
}

TEST_F(HighScoreFlow, WithoutAKeyTheTableStaysUntilOneIsHeld) {
    world.backend.setKey(32, false);
    // The press is scheduled 20 seconds ahead on the virtual clock, so the test itself does not
    // take that long.
    world.backend.keyDownAt(world.backend.virtualMs() + 20000, 27);
    const auto slept = world.backend.totalSleptMs();
    form.RunHighScores();
    EXPECT_GE(world.backend.totalSleptMs() - slept, 20000u - 2000u); // minus the fade's frames
    EXPECT_TRUE(world.backend.isKeyDown(27));
}

// A click or Enter ends the wait as Space does; so does a press made while the table fades in,
// once it is up, while one made before the table (the round's last shots) is dropped.
TEST_F(HighScoreFlow, AClickEnterOrAPressWhileTheTableFadesInEndsTheWait) {
    using engine::HeadlessBackend;
    struct Case {
        const char* label;
        std::function<void(HeadlessBackend&)> press; // before the table shows
        uint64_t sleptMs;                            // from then to the end of the wait
    };
    const Case cases[] = {
        {"a click once it is up",
         [](HeadlessBackend& b) { b.clickAt(b.virtualMs() + 2000, engine::MouseButtonCode::Left); },
         2000},
        {"Enter once it is up",
         [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 2000, vk::Return, 50); }, 2000},
        {"Space pressed and let go as it fades in",
         [](HeadlessBackend& b) { b.holdKeyAt(b.virtualMs() + 300, 32, 50); }, 10},
        {"a click as it fades in",
         [](HeadlessBackend& b) { b.clickAt(b.virtualMs() + 300, engine::MouseButtonCode::Left); },
         10},
        {"a click before it, then Escape",
         [](HeadlessBackend& b) {
             b.click(engine::MouseButtonCode::Left);
             b.holdKeyAt(b.virtualMs() + 3000, 27, 50);
         },
         3000},
    };
    for (const Case& c : cases) {
        world.backend.setKey(32, false);
        c.press(world.backend);
        const auto slept = world.backend.totalSleptMs();
        form.RunHighScores();
        // The picture's 55 frames up to the end of its fade-in take that much of the time
        // before a press that follows them.
        const double fade = c.sleptMs > 1000 ? 55 * engine::HeadlessBackend::kFrameMs : 0;
        EXPECT_NEAR(static_cast<double>(world.backend.totalSleptMs() - slept),
                    static_cast<double>(c.sleptMs) - fade, 20.0)
            << c.label;
    }
}

// Under the table, in the footer, the round's result: also when it did not make the table, and
// in the player's language.
TEST_F(HighScoreFlow, TheRoundsResultStandsUnderTheTableWhetherOrNotItMadeIt) {
    for (const TLanguage language : kAllLanguages)
        for (const int32_t score : {560, -25}) {
            fs::remove(file());
            form.FLanguage = language;
            form.FScore = score;
            form.FShotsFired = 40;
            form.FHits = 28;
            form.RunHighScores();
            const auto shown = world.backend.lastFrame().pixels;
            TPalette palette{};
            form.LoadPicture("HighScore", true, palette);
            form.DrawFooterText(12, 456, RoundResultLine(GameTexts(language), {score, 40, 28}),
                                0xFFFFFF);
            const TGKSurface& expected = form.GKScreen.BackSurface();
            int different = 0, drawn = 0;
            TBitmap picture;
            picture.LoadFromResourceName(std::string("HighScore") +
                                         kLanguageFacts[language].pictureSuffix);
            for (int y = 446; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    different += shown[y * 640 + x] != expected.Row(y)[x];
                    drawn += shown[y * 640 + x] != picture.Pixel(x, y);
                }
            EXPECT_EQ(different, 0) << "score " << score;
            EXPECT_GT(drawn, 1000) << "score " << score;
        }
}

// A daily round's answer is its name's rank of the day: "Heute: Rang 3 von 41" where the words
// leave room beside the result, "Heute: 321/4567" beside a long one.
TEST_F(HighScoreFlow, ADailyRoundsAnswerIsItsRankOfTheDay) {
    using Outcome = engine::ScoreAnswer::Outcome;
    const TGameTexts& texts = GameTexts(form.FLanguage);
    TBitmap picture;
    picture.LoadFromResourceName(std::string("HighScore") +
                                 kLanguageFacts[form.FLanguage].pictureSuffix);
    const struct {
        TRoundResult result;
        engine::DayStanding today;
        std::string shown;
    } cases[] = {
        {{560, 40, 28}, {560, 3, 41}, std::string(texts.OnlineDayRank) + "3" + texts.RankOf + "41"},
        {{-1500, 250, 125}, {40, 321, 4567}, std::string(texts.OnlineDayShort) + "321/4567"},
    };
    for (const auto& c : cases) {
        const engine::ScoreAnswer answer{Outcome::OnTheTable, 1234, c.result.score, {}, c.today};
        const FooterSpan footer = ShowAnswer(picture, c.result, answer);
        EXPECT_NEAR(footer.answerLeft, 628 - form.MeasureFooterText(c.shown).X, 3) << c.shown;
    }
}

// A round's answer on the whole table tells its rank of the table's entries, their thousands
// apart from five digits on, where that leaves room beside the result ("Online: Platz 3 von
// 41.207"), and the rank alone where it would crowd it or the service did not say how many.
TEST_F(HighScoreFlow, TheWholeTablesAnswerTellsItsEntriesWhereTheyFit) {
    using Outcome = engine::ScoreAnswer::Outcome;
    TBitmap picture;
    // A round without a shot, and a long result (a four-digit score, three-digit counts).
    const TRoundResult shortResult{0, 0, 0}, longResult{-1500, 250, 125};
    for (const TLanguage language : kAllLanguages) {
        form.FLanguage = language;
        const TGameTexts& texts = GameTexts(language);
        picture.LoadFromResourceName(std::string("HighScore") +
                                     kLanguageFacts[language].pictureSuffix);
        const std::string rank3 = std::string(texts.OnlineRank) + "3";
        const struct {
            TRoundResult result;
            int32_t rank, entries;
            std::string shown;
        } cases[] = {
            {shortResult, 3, 41207, rank3 + texts.RankOf + "41" + texts.ThousandsSeparator + "207"},
            {shortResult, 3, 1234567,
             rank3 + texts.RankOf + "1" + texts.ThousandsSeparator + "234" +
                 texts.ThousandsSeparator + "567"},
            {shortResult, 3, 9999, rank3 + texts.RankOf + "9999"},
            {shortResult, 3, 0, rank3},
            {longResult, 1234, 2147483647, std::string(texts.OnlineRank) + "1234"},
        };
        for (const auto& c : cases) {
            engine::ScoreAnswer answer{Outcome::OnTheTable, c.rank, c.result.score, {}};
            answer.entries = c.entries;
            const FooterSpan footer = ShowAnswer(picture, c.result, answer);
            EXPECT_NEAR(footer.answerLeft, 628 - form.MeasureFooterText(c.shown).X, 3) << c.shown;
            EXPECT_GE(footer.answerLeft, footer.resultEnd + 12)
                << c.shown << ": it crowds the result";
        }
    }
}

// The answer appears at the footer's right end, clear of the round's result at its left, in every
// language and for every outcome; nothing while it is on its way. A long result (a four-digit
// score, three-digit counts) leaves room for the longest answer.
TEST_F(HighScoreFlow, TheOnlineAnswerAppearsBesideTheResultOnceItHasCome) {
    using Outcome = engine::ScoreAnswer::Outcome;
    const std::optional<engine::ScoreAnswer> answers[] = {
        std::nullopt, engine::ScoreAnswer{Outcome::OnTheTable, 1234, 40, {}},
        engine::ScoreAnswer{Outcome::Refused, 0, 0, "does not verify"},
        engine::ScoreAnswer{Outcome::OtherVersion, 0, 0, "the service plays version 2.0.0"},
        engine::ScoreAnswer{Outcome::Unreachable, 0, 0, "no answer"},
        engine::ScoreAnswer{Outcome::NotUnderstood, 0, 0, "HTTP 500"},
        engine::ScoreAnswer{Outcome::NoTicket, 0, 0, "no ticket"},
        // A daily round: its name's rank of the day in place of the whole table's.
        engine::ScoreAnswer{Outcome::OnTheTable, 1234, 40, {}, {40, 321, 4567}}};
    for (const TLanguage language : kAllLanguages) {
        form.FLanguage = language;
        const TGameTexts& texts = GameTexts(language);
        TBitmap picture;
        picture.LoadFromResourceName(std::string("HighScore") +
                                     kLanguageFacts[language].pictureSuffix);
        const TRoundResult result{-1500, 250, 125};
        const int resultEnd = 12 + form.MeasureFooterText(RoundResultLine(texts, result)).X;
        for (const std::optional<engine::ScoreAnswer>& answer : answers) {
            form.FScore = result.score;
            form.FShotsFired = result.shots;
            form.FHits = result.hits;
            form.OnlineAnswer = [answer] { return answer; };
            form.RunHighScores();
            int right = 0;
            const auto& shown = world.backend.lastFrame().pixels;
            for (int y = 446; y < 480; ++y)
                for (int x = resultEnd + 1; x < 640; ++x)
                    right += shown[y * 640 + x] != picture.Pixel(x, y);
            EXPECT_EQ(right > 0, answer.has_value())
                << (answer ? "an answer is shown" : "nothing while the answer is on its way");
        }
        // The outline font reads Windows-1252: UTF-8 would show as two letters for one.
        for (const char* text :
             {texts.OnlineRank, texts.OnlineRefused, texts.OnlineOtherVersion, texts.OnlineLater,
              texts.OnlineNotUnderstood, texts.OnlineNoTicket}) {
            const std::string shown = std::string(text) + (text == texts.OnlineRank ? "1234" : "");
            EXPECT_EQ(shown.find('\xC3'), std::string::npos) << shown;
            EXPECT_GE(628 - form.MeasureFooterText(shown).X, resultEnd + 12)
                << shown << ": it crowds the result";
        }
        // A daily round's rank of the day, short where the whole words would crowd the result.
        const std::string dayRank = std::string(texts.OnlineDayShort) + "321/4567";
        EXPECT_GE(628 - form.MeasureFooterText(dayRank).X, resultEnd + 12)
            << dayRank << ": it crowds the result";
    }
}

// A round of today's table is given its rank there, with the day's table's size; another round
// its rank on the whole table.
TEST_F(HighScoreFlow, TodaysRoundGivesItsRankOnTheDaysTable) {
    using Outcome = engine::ScoreAnswer::Outcome;
    struct Case {
        engine::ScoreAnswer answer;
        std::string german, english;
    };
    const Case cases[] = {
        {{Outcome::OnTheTable, 17, 40, {}, {40, 2, 12}},
         "Heute: Rang 2 von 12",
         "Today: rank 2 of 12"},
        {{Outcome::OnTheTable, 17, 40, {}, {}}, "Online: Platz 17", "Online: rank 17"},
    };
    for (const TLanguage language : kAllLanguages)
        for (const Case& c : cases) {
            form.FLanguage = language;
            form.FScore = 40;
            form.OnlineAnswer = [&c] { return c.answer; };
            form.RunHighScores();
            const auto shown = world.backend.lastFrame().pixels;
            const std::string& line = language == TLanguage::German ? c.german : c.english;
            TPalette palette{};
            form.LoadPicture("HighScore", true, palette);
            form.DrawFooterText(628 - form.MeasureFooterText(line).X, 456, line, 0xFFFFFF);
            int different = 0;
            for (int y = 446; y < 480; ++y)
                for (int x = 400; x < 640; ++x) // right of the round's result
                    different += shown[y * 640 + x] != form.GKScreen.BackSurface().Row(y)[x];
            EXPECT_EQ(different, 0) << line;
        }
}
