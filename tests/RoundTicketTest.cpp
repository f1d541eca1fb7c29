// Rounds on the online table's tickets: the ticket is asked for as name entry opens, the round
// is set up on its seed and recorded with it; a round whose ticket does not come within two
// seconds of the asking is played on its own seed, recorded without one. The second title
// picture offers the daily round (D, or the pad's X) only where a table was named.
#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "recording/RecordingFile.h"
#include "recording/RoundReplay.h"
#include "support/GameFixture.h"
#include "support/RecordedGame.h"
#include "support/ScriptedTickets.h"

#include <gtest/gtest.h>

using namespace testing_support;
using engine::HeadlessBackend;

namespace {

recording::Recording ReadRound(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(engine::ReadWholeFile(path, bytes)) << path;
    std::string error;
    std::optional<recording::Recording> round =
        recording::DecodeRecording(bytes, kZandrelVersion, error);
    EXPECT_TRUE(round) << error;
    return round.value_or(recording::Recording{});
}

const RoundPlan kShortRound{.shots = 12, .endWithF12AtFrame = 600};

} // namespace

TEST(RoundTicket, ARoundIsPlayedOnItsTicketsSeedAndRecordedWithIt) {
    constexpr uint32_t kTicketSeed = 0x8A51C0DE;
    RecordedGame onTicket(1, "Ada");
    ScriptedTickets tickets;
    tickets.answers.push_back({engine::Ticket{"T-1", kTicketSeed, ""}, 0});
    onTicket.form->Tickets = &tickets;
    const PlayedRound played = onTicket.playRound(kShortRound);
    EXPECT_EQ(tickets.asked, std::vector<bool>{false});

    const recording::Recording round = ReadRound(played.recordingPath);
    EXPECT_EQ(round.ticket, "T-1");
    EXPECT_EQ(round.randomState, kTicketSeed);
    const recording::ReplayResult replayed = recording::VerifyRound(round);
    EXPECT_TRUE(replayed.ok()) << replayed.error;
    EXPECT_EQ(replayed.score, played.score);

    // The very round a game seeded with the ticket's seed plays.
    RecordedGame seeded(kTicketSeed, "Ada");
    EXPECT_EQ(seeded.playRound(kShortRound).frameStates, played.frameStates);
}

TEST(RoundTicket, WithoutATicketTheRoundIsPlayedAsAnyOtherAndRecordedWithoutOne) {
    const PlayedRound plain = RecordedGame(5, "Bo").playRound(kShortRound);
    for (const int polls : {-1, 0}) { // never answered; failed at once
        RecordedGame game(5, "Bo");
        ScriptedTickets tickets;
        tickets.answers.push_back({std::nullopt, polls});
        game.form->Tickets = &tickets;
        const PlayedRound played = game.playRound(kShortRound);
        const recording::Recording round = ReadRound(played.recordingPath);
        EXPECT_EQ(round.ticket, "") << polls;
        EXPECT_EQ(played.frameStates, plain.frameStates) << polls;
        EXPECT_TRUE(recording::VerifyRound(round).ok()) << polls;
    }
}

TEST(RoundTicket, TheRoundWaitsForItsTicketAtMostTwoSecondsFromTheAsking) {
    const struct {
        const char* what;
        ScriptedTickets::Answer answer;
        bool seeded;
        double waitedMs; // at most, counted in sleeps
    } cases[] = {
        {"never answered", {std::nullopt, -1}, false, engine::kLongestTicketWaitMs},
        {"failed", {std::nullopt, 0}, false, 0},
        {"on its way a little", {engine::Ticket{"T", 42, ""}, 5}, true, 60},
        {"there already", {engine::Ticket{"T", 42, ""}, 0}, true, 0},
    };
    for (const auto& c : cases) {
        GameWorld world;
        TAAForm& form = *world.form;
        ScriptedTickets tickets;
        tickets.answers.push_back(c.answer);
        form.Tickets = &tickets;
        form.RandomGenerator().Seed(9);
        form.StartRound();
        form.AskForTicket(false);
        const uint64_t sleptBefore = world.backend.totalSleptMs();
        const uint32_t state = form.TakeTicket(9);
        const double waited = static_cast<double>(world.backend.totalSleptMs() - sleptBefore);
        EXPECT_LE(waited, c.waitedMs) << c.what;
        EXPECT_GE(waited, c.waitedMs - 10) << c.what;
        EXPECT_EQ(form.FRoundTicket.has_value(), c.seeded) << c.what;
        EXPECT_EQ(state, c.seeded ? 42u : 9u) << c.what;
    }
}

namespace {

// The title sequence to the second picture, where `held` is held once it has faded in; then
// name entry, ended at once. The picture shown there, and whether name entry came.
constexpr size_t kPanelTop = 398; // with its shadow

struct SecondPicture {
    std::vector<uint8_t> pixels;
    bool nameEntry = false;
};

SecondPicture AtTheSecondPicture(GameWorld& world, int held) {
    // Presents: first picture 55, its fade-out 51, the second picture 55.
    constexpr uint64_t kSecondShown = 55 + 51 + 55;
    SecondPicture seen;
    const uint64_t base = world.backend.presentCount();
    world.backend.setKey(vk::Space, true); // through the first picture
    world.backend.onPresent = [&](const HeadlessBackend::PresentedFrame& frame) {
        const uint64_t n = world.backend.presentCount() - base;
        if (n == 56) world.backend.setKey(vk::Space, false);
        if (n == kSecondShown) {
            seen.pixels = frame.pixels;
            world.backend.setKey(held, true);
            // Should the key not lead on, the program ends there.
            world.backend.keyDownAt(world.backend.virtualMs() + 3000, vk::Escape);
        }
        if (n == kSecondShown + 52) {
            world.backend.setKey(held, false);
            world.backend.setKey(vk::Return, true);
        }
    };
    world.form->TitleSequence();
    world.backend.onPresent = nullptr;
    seen.nameEntry = world.form->FPhase != phQuit;
    return seen;
}

} // namespace

TEST(RoundTicket, TheSecondTitlePictureOffersTheDailyRoundWhereATableWasNamed) {
    GameWorld withoutTable;
    const SecondPicture plain = AtTheSecondPicture(withoutTable, vk::D);
    EXPECT_FALSE(plain.nameEntry) << "D is no key of the second picture without a table";

    for (const int key : {vk::D, vk::PadX, vk::Space}) {
        GameWorld world;
        ScriptedTickets tickets;
        world.form->Tickets = &tickets;
        const SecondPicture offered = AtTheSecondPicture(world, key);
        EXPECT_TRUE(offered.nameEntry) << key;
        EXPECT_EQ(tickets.asked, std::vector<bool>{key != vk::Space}) << key;
        // The offer is a row in the picture's panel; nothing above the panel changes.
        int above = 0, inPanel = 0;
        for (size_t i = 0; i < plain.pixels.size(); ++i)
            if (offered.pixels[i] != plain.pixels[i]) ++(i / 640 < kPanelTop ? above : inPanel);
        EXPECT_EQ(above, 0) << key;
        EXPECT_GT(inPanel, 1000) << key;
    }
}

namespace {

// A source whose one request the test answers when it likes.
class LateTickets final : public engine::TicketSource {
  public:
    bool available() override { return true; }
    std::unique_ptr<engine::TicketRequest> ask(bool daily) override {
        asked.push_back(daily);
        return std::make_unique<Request>(*this);
    }
    std::vector<bool> asked;
    std::optional<engine::Ticket> arrived;

  private:
    class Request final : public engine::TicketRequest {
      public:
        explicit Request(LateTickets& source) : FSource(source) {}
        State state() override { return FSource.arrived ? State::Arrived : State::Waiting; }
        engine::Ticket ticket() override { return *FSource.arrived; }
        std::string failure() override { return {}; }

      private:
        LateTickets& FSource;
    };
};

// The ticket the form's next round is played on, of the kind asked for.
std::optional<std::string> NextRoundsTicket(TAAForm& form, bool daily) {
    form.AskForTicket(daily);
    form.TakeTicket(0);
    return form.FRoundTicket ? std::optional(form.FRoundTicket->text) : std::nullopt;
}

} // namespace

// A ticket that took no round serves the next round of its kind: one whose round was abandoned
// with Escape, and one that came after its round had begun without it; so an abandoned round
// costs the table no attempt. A spare ticket of the other kind waits, and one kept too long
// for a round to follow on it is let go.
TEST(RoundTicket, ATicketThatTookNoRoundServesTheNextRoundOfItsKind) {
    GameWorld world;
    TAAForm& form = *world.form;
    ScriptedTickets tickets;
    tickets.answers = {{engine::Ticket{"T-1", 42, ""}, 0},
                       {engine::Ticket{"D-1", 43, "2026-12-16"}, 0},
                       {engine::Ticket{"T-2", 44, ""}, 0}};
    form.Tickets = &tickets;
    EXPECT_EQ(NextRoundsTicket(form, false), "T-1");
    // Abandoned with Escape, as the phase driver takes it.
    form.FPhase = phAborted;
    bool done = false;
    form.ApplicationIdle(done);
    EXPECT_EQ(form.FPhase, phTitle);
    EXPECT_EQ(NextRoundsTicket(form, true), "D-1") << "today's round asks for its own";
    EXPECT_EQ(NextRoundsTicket(form, false), "T-1") << "the spare serves the next round";
    EXPECT_EQ(tickets.asked, (std::vector<bool>{false, true}));
    // Ended as a round ends, its ticket took the round.
    EXPECT_EQ(NextRoundsTicket(form, false), "T-2");

    // Kept too long, a spare is let go and a new ticket asked for.
    form.KeepUnusedTicket();
    form.System.Sleep(engine::kLongestSpareTicketMs);
    EXPECT_EQ(NextRoundsTicket(form, false), std::nullopt) << "the script has no more";
    EXPECT_EQ(tickets.asked.size(), 4u);

    GameWorld later;
    LateTickets late;
    later.form->Tickets = &late;
    EXPECT_EQ(NextRoundsTicket(*later.form, false), std::nullopt) << "not in time";
    late.arrived = engine::Ticket{"L-1", 45, ""};
    EXPECT_EQ(NextRoundsTicket(*later.form, false), "L-1");
    EXPECT_EQ(late.asked, std::vector<bool>{false});
}

// Today's round is marked where the player meets it: named on the name screen once chosen, and
// in the round, if its ticket is the day's, a label beside the clock that stands still while the
// clock counts. Any other round looks as ever.
TEST(RoundTicket, TodaysRoundIsNamedOnTheNameScreenAndBesideTheClock) {
    struct Seen {
        std::vector<uint8_t> nameScreen;
        std::vector<std::vector<uint8_t>> round; // the first frames of play
    };
    const auto play = [](int key, const char* day) {
        GameWorld world;
        ScriptedTickets tickets;
        tickets.answers.push_back({engine::Ticket{"T-1", 7, day}, 0});
        world.form->Tickets = &tickets;
        AtTheSecondPicture(world, key); // and name entry
        Seen seen;
        seen.nameScreen = world.backend.lastFrame().pixels; // its last fade step, still bright
        world.form->ConsumePresses();
        world.form->TakeTicket(1);
        world.form->OpenRound();
        for (int frame = 0; frame < 90; ++frame) {
            world.step();
            seen.round.push_back(world.backend.lastFrame().pixels);
        }
        return seen;
    };
    const Seen plain = play(vk::Space, "");
    const Seen daily = play(vk::D, "2026-12-16");
    const Seen dailyWithoutItsTicket = play(vk::D, ""); // a ticket of another kind came

    const auto differences = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                int top, int bottom, int left, int right) {
        int inside = 0, outside = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
            if (a[i] != b[i])
                ++(y >= top && y < bottom && x >= left && x < right ? inside : outside);
        }
        return std::pair{inside, outside};
    };
    // "Runde des Tages" under the heading, nothing else.
    const auto [named, elsewhere] =
        differences(daily.nameScreen, plain.nameScreen, 118, 158, 0, 640);
    EXPECT_GT(named, 300);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(differences(dailyWithoutItsTicket.nameScreen, daily.nameScreen, 0, 480, 0, 640).first,
              0);

    // "HEUTE" right of the clock, in the same place on every frame; the scene is the same round
    // (the ticket's seed), and a round on another ticket has no label.
    ASSERT_EQ(daily.round.size(), plain.round.size());
    std::vector<std::pair<size_t, uint8_t>> label; // the label's pixels on the first frame
    for (size_t i = 0; i < daily.round[0].size(); ++i)
        if (daily.round[0][i] != plain.round[0][i]) label.emplace_back(i, daily.round[0][i]);
    for (size_t f = 0; f < daily.round.size(); ++f) {
        const auto [atClock, rest] = differences(daily.round[f], plain.round[f], 0, 29, 120, 330);
        EXPECT_GT(atClock, 100) << "frame " << f;
        EXPECT_EQ(rest, 0) << "frame " << f;
        int moved = 0;
        for (const auto& [at, colour] : label) moved += daily.round[f][at] != colour;
        EXPECT_EQ(moved, 0) << "frame " << f << ": the label moved";
        EXPECT_EQ(differences(dailyWithoutItsTicket.round[f], plain.round[f], 0, 480, 0, 640).first,
                  0);
    }
}
