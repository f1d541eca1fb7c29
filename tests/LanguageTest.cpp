// The game's two languages: how one is chosen at start (command line, settings file, the
// system's preferred languages), and what changes with it: the full-screen pictures and the
// words of a round.
#include "shell/Language.h"
#include "assets/Bitmap.h"
#include "platform/PreferredLanguages.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr TLanguage kDe = TLanguage::German;
constexpr TLanguage kEn = TLanguage::English;

std::string Joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& entry : list) text += "'" + entry + "' ";
    return text;
}

} // namespace

TEST(Language, FirstOfTheGamesLanguagesAmongThePreferredOnesElseEnglish) {
    struct Case {
        std::vector<std::string> preferred;
        TLanguage language;
    };
    // The first entry whose language part is de or en decides, whatever its letter case and
    // whatever follows a hyphen or underscore. In {"fr", "en-GB", "de"} fr matches nothing and
    // en-GB comes next, so the result is English. The part is compared whole: "deu" is not German
    // and falls through to the default.
    const Case cases[] = {
        {{"de"}, kDe},
        {{"de_DE"}, kDe},
        {{"de-AT"}, kDe},
        {{"de_CH.UTF-8"}, kDe},
        {{"de_DE@euro"}, kDe},
        {{"DE-de"}, kDe},
        {{"en"}, kEn},
        {{"en", "de"}, kEn},
        {{"de", "en"}, kDe},
        {{"fr", "de", "en"}, kDe}, // German before English, after a language the game lacks
        {{"fr", "en-GB", "de"}, kEn},
        {{"C", "POSIX", "de"}, kDe},
        {{"fr", "it"}, kEn}, // neither: English
        {{}, kEn},
        {{""}, kEn},
        {{"deu", "dk", "nds", "gsw"}, kEn}, // other codes that begin like German
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromPreferences(c.preferred), c.language) << Joined(c.preferred);
}

TEST(Language, TheCommandLineWinsThenTheSettingsFileThenTheSystem) {
    struct Case {
        // An absent value and an empty one differ: std::nullopt is passed over silently, while ""
        // counts as a value that names no language and brings a complaint.
        std::optional<std::string> commandLine, settingsFile;
        std::vector<std::string> preferred;
        TLanguage language;
        std::vector<std::string> complaintsAbout; // a word each complaint names
    };
    const std::nullopt_t none = std::nullopt;
    // These two sources take de or en in either letter case but no region, unlike the system's
    // list: "de-DE" is refused after --language, although "de_DE" counts as a preference. In the
    // last case both sources fail, so two complaints come, the command line's first, and the
    // preferred de decides.
    const Case cases[] = {
        {none, none, {"de_DE"}, kDe, {}},
        {none, none, {"en_US"}, kEn, {}},
        {none, "en", {"de"}, kEn, {}},
        {none, "DE", {"en"}, kDe, {}},
        {"en", none, {"de"}, kEn, {}},
        {"de", "en", {"en"}, kDe, {}},
        {"En", "de", {"de"}, kEn, {}},
        // A value that names no language of the game is passed over, and said.
        {"fr", none, {"de"}, kDe, {"\"fr\" after --language"}},
        {"fr", "en", {"de"}, kEn, {"\"fr\" after --language"}},
        {"", none, {"en"}, kEn, {"\"\" after --language"}},
        {"de-DE", none, {"en"}, kEn, {"\"de-DE\" after --language"}},
        {none, "Deutsch", {"en"}, kEn, {"\"Deutsch\" in the settings file"}},
        {"xx", "yy", {"de"}, kDe, {"\"xx\" after --language", "\"yy\" in the settings file"}},
    };
    for (const Case& c : cases) {
        const std::string label = c.commandLine.value_or("(none)") + " / " +
                                  c.settingsFile.value_or("(none)") + " / " + Joined(c.preferred);
        const LanguageChoice choice = ChooseLanguage(c.commandLine, c.settingsFile, c.preferred);
        EXPECT_EQ(choice.language, c.language) << label;
        // Stops the test on a wrong count, since the loop below indexes the complaints by the
        // expected number and could read past their end.
        ASSERT_EQ(choice.complaints.size(), c.complaintsAbout.size()) << label;
        for (size_t i = 0; i < c.complaintsAbout.size(); ++i) {
            EXPECT_NE(choice.complaints[i].find(c.complaintsAbout[i]), std::string::npos)
                << choice.complaints[i];
            EXPECT_NE(choice.complaints[i].find("de and en"), std::string::npos)
                << choice.complaints[i];
        }
    }
}

// What Linux and the other Unix desktops prefer: gettext's order of the environment.
TEST(Language, UnixEnvironmentInGettextsOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::vector<std::string> languages;
        TLanguage language;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG; the first that is not empty gives the locale.
    // LANGUAGE, split at colons with empty parts dropped, goes before it: "fr::en_GB" with
    // LANG=de_AT.UTF-8 gives fr, en_GB, de_AT.UTF-8. When the locale is C, POSIX or unset the list
    // is empty, and the choice falls to English.
    const Case cases[] = {
        {{}, {}, kEn},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}, kDe},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:en"}}, {"de", "en", "en_US.UTF-8"}, kDe},
        {{{"LANG", "de_AT.UTF-8"}, {"LANGUAGE", "fr::en_GB"}}, {"fr", "en_GB", "de_AT.UTF-8"}, kEn},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}, kDe},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_CH.UTF-8"}}, {"de_CH.UTF-8"}, kDe},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, {"en_GB.UTF-8"}, kEn},
        {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, {"de_DE"}, kDe}, // an empty variable is unset
        // In the C locale gettext ignores LANGUAGE, and so does the game.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}, kEn},
        {{{"LANGUAGE", "de"}}, {}, kEn},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}, kEn},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& [name, value] : c.environment) label += name + "=" + value + " ";
        // The lookup is passed in as a function, so the test reads its map and not the process
        // environment. A variable that is set but empty arrives as "", which leaves it to
        // LanguagesFromEnvironment to treat it as unset.
        const std::vector<std::string> languages =
            platform::LanguagesFromEnvironment([&](const char* name) -> std::optional<std::string> {
                const auto found = c.environment.find(name);
                if (found == c.environment.end()) return std::nullopt;
                return found->second;
            });
        EXPECT_EQ(languages, c.languages) << label;
        EXPECT_EQ(LanguageFromPreferences(languages), c.language) << label;
    }
}

// The entry point hands over the command line's choice and the system's languages; the main
// window weighs them against its settings file when it is created, and leaves Language= as the
// player wrote it.
TEST(LanguageAtStart, TheMainWindowWeighsCommandLineSettingsFileAndSystem) {
    struct Case {
        std::optional<std::string> commandLine;
        const char* settingsFile;
        std::vector<std::string> preferred;
        TLanguage language;
        const char* saidOnStandardError;
    };
    const Case cases[] = {
        {std::nullopt, "[Zandrel]\nName=Ada\n", {"de"}, kDe, ""},
        {std::nullopt, "[Zandrel]\nName=Ada\nLanguage=en\n", {"de"}, kEn, ""},
        {"de", "[Zandrel]\nName=Ada\nLanguage=en\n", {"en"}, kDe, ""},
        {std::nullopt,
         "[Zandrel]\nName=Ada\nLanguage=Klingon\n",
         {"de"},
         kDe,
         "Zandrel: unknown language \"Klingon\" in the settings file"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        WriteText(folder.path() / "Zandrel.ini", c.settingsFile);
        engine::HeadlessBackend backend;
        TApplication application(backend);
        // Both fields must be filled before the form is constructed below, as its language is
        // already chosen when the constructor returns.
        application.LanguageChoice = c.commandLine;
        application.PreferredLanguages = c.preferred;
        // Capturing starts before the form exists, so that a complaint made while it is being
        // constructed is caught.
        testing::internal::CaptureStderr();
        {
            // The inner scope destroys the form, which writes the settings, before the file is
            // read back. The new player name proves that a write took place, so a surviving
            // Language= line is not just the untouched old file.
            TAAForm form(application, folder.programDir());
            EXPECT_EQ(form.FLanguage, c.language) << c.settingsFile;
            form.FPlayerName = "Bob";
        } // the settings are written
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.saidOnStandardError)
            EXPECT_EQ(said.find(c.saidOnStandardError), 0u) << said;
        else
            EXPECT_EQ(said, "");
        const std::string kept = ReadText(folder.path() / "Zandrel.ini");
        EXPECT_NE(kept.find("Name=Bob\n"), std::string::npos) << kept;
        // Where Language= occurs it is on the last line, so the text from here to the end is that
        // line with its newline, such as "Language=Klingon\n". Even an unknown value has to
        // survive the rewrite, and where the line was absent none may be added.
        const size_t language = std::string(c.settingsFile).find("Language=");
        if (language != std::string::npos)
            EXPECT_NE(kept.find(std::string(c.settingsFile).substr(language)), std::string::npos)
                << kept;
        else
            EXPECT_EQ(kept.find("Language"), std::string::npos) << kept;
    }
}

TEST(EnglishGame, ShowsTheEnglishPicturesOnEveryPictureScreen) {
    GameWorld world{true, 3};
    TAAForm& form = *world.form;
    form.FLanguage = kEn;
    // ShowPicture gets the plain name and must find the variant itself: for "Title1" the expected
    // picture is the resource "Title1.en".
    for (const std::string name : {"Title1", "Title2", "Name", "HighScore"}) {
        TBitmap english;
        english.LoadFromResourceName(name + ".en");
        form.ShowPicture(name);
        EXPECT_EQ(world.backend.lastFrame().pixels, english.Pixels()) << name;
        EXPECT_EQ(world.backend.lastFrame().palette, english.Palette()) << name;
    }
}

// The glyph texts of a round in each language: the score is "Score" in both, the clock
// "Zeit" or "Time".
TEST(EnglishGame, TheRoundsClockSaysTime) {
    struct Case {
        TLanguage language;
        const char* clock;
    };
    for (const Case& c : {Case{kDe, "ZEIT: 1:30"}, Case{kEn, "TIME: 1:30"}}) {
        GameWorld world{true, 77};
        TAAForm& form = *world.form;
        form.FLanguage = c.language;
        form.StartRound();
        // Puts the round straight into play, so that the single step draws a frame with score and
        // clock, the clock still at 1:30.
        form.FPhase = phPlaying;
        world.step();
        const std::vector<uint8_t> frame = world.backend.lastFrame().pixels;
        TGKSurface& back = form.GKScreen.BackSurface();
        back.Erase(0);
        form.DrawGlyphText(640, 0, "SCORE: 0", true);
        form.DrawGlyphText(0, 0, c.clock, false);
        int glyphPixels = 0, matching = 0;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t p = back.Row(y)[x];
                // Index 0 is the erased ground, where the game's frame may show anything, so it is
                // left out of the comparison.
                if (p == 0) continue;
                ++glyphPixels;
                matching += frame[static_cast<size_t>(y * 640 + x)] == p;
            }
        // Guards against an empty comparison: with no glyph pixels at all, 0 would equal 0 and the
        // next check would pass.
        EXPECT_GT(glyphPixels, 100) << c.clock;
        EXPECT_EQ(matching, glyphPixels) << c.clock;
    }
}
