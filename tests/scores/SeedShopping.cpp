// zandrel-scores-shopping [TRIALS]: what a program at one address gains by choosing among the
// seeds the real service deals it within five minutes, each seed played through by the tests'
// aiming script (tests/support/RecordedGame.h: 40 shots at what it sees) in a fraction of a
// second, as a program would before it decides. Prints the mean score of the round each
// strategy sends against that of any one ticket. Bounded: TRIALS (100) players of each kind,
// about a minute in all.
//
// The service runs on a scratch SQLite file beside processes on the same database whose clocks
// run 90, 180 and 270 seconds ahead: the moments of five minutes, each with a rate limit of its
// own, so that each moment gives a player the burst of 20 tickets a client may ask for at once.
//   any one ticket  TRIALS players, each asking one ticket at the first moment.
//   holding         TRIALS players, each asking for 20 tickets at each moment and sending
//                   nothing: the best of the seeds of the tickets it holds at the end.
//   throwing away   TRIALS players, each asking for one ticket at each moment, and throwing
//                   away a seed it does not like by sending a round on it ended with F12 at
//                   once (which the next moment takes): the seed it keeps, by the best rule
//                   there is for this (keep a seed that beats what going on would bring).
//   playing on      a player that plays every seed it is dealt through instead, one a round's
//                   length: its best of the three rounds it sends in five minutes.
#include "ServiceProcess.h"
#include "TicketedRounds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <vector>

using namespace scores_testing;

namespace {

constexpr int kMoments = 4;        // 0, 90, 180 and 270 s: five minutes' worth
constexpr int kMomentSeconds = 90; // a round's length: one new seed a moment at most
constexpr int kTicketsAtOnce = 20; // a client's burst of tickets
const testing_support::RoundPlan kAiming{.shots = 40};

// What the aiming script scores on a seed, played once.
class Scores {
  public:
    int32_t of(uint32_t seed) {
        auto known = FScores.find(seed);
        if (known != FScores.end()) return known->second;
        testing_support::RecordedGame game(seed, "Shopper");
        game.form->GKScreen.SetDrawing(false);
        game.headless.keepsPixels = false;
        return FScores[seed] = game.playRound(kAiming).score;
    }

  private:
    std::map<uint32_t, int32_t> FScores;
};

double Mean(const std::vector<int32_t>& values) {
    return values.empty() ? 0
                          : std::accumulate(values.begin(), values.end(), 0.0) /
                                static_cast<double>(values.size());
}

void Print(const char* what, double mean, double anyOne, const char* more = "") {
    std::printf("%-16s %6.1f  %+5.1f %%%s\n", what, mean, 100.0 * (mean / anyOne - 1.0), more);
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    ServiceProcess now;
    std::vector<ServiceProcess> later;
    later.reserve(kMoments - 1);
    for (int moment = 1; moment < kMoments; ++moment)
        later.emplace_back(std::vector<std::string>{"--db", now.database(), "--clock-offset",
                                                    std::to_string(moment * kMomentSeconds)});
    const auto port = [&](int moment) {
        return moment == 0 ? now.port() : later[moment - 1].port();
    };
    Scores scores;
    int player = 0;

    // Any one ticket; and what choosing among as many would pay, were a client dealt them.
    std::vector<int32_t> anyOne;
    for (int i = 0; i < trials; ++i)
        anyOne.push_back(scores.of(PlayersTicket(port(0), player++).seed));
    const double anyOneMean = Mean(anyOne);
    // The best of each `n` of them in turn.
    const auto bestOf = [&](size_t n) {
        std::vector<int32_t> best;
        for (size_t i = 0; i + n <= anyOne.size(); i += n)
            best.push_back(*std::max_element(anyOne.begin() + static_cast<std::ptrdiff_t>(i),
                                             anyOne.begin() + static_cast<std::ptrdiff_t>(i + n)));
        return best;
    };

    // Holding: every ticket it may ask for, nothing sent; its best against its first ticket.
    std::vector<int32_t> holding, firstHeld;
    size_t mostSeedsHeld = 0;
    for (int i = 0; i < trials; ++i, ++player) {
        std::vector<uint32_t> seeds;
        for (int moment = 0; moment < kMoments; ++moment) {
            httplib::Client client = ClientFrom(port(moment), PlayerAddress(player));
            for (int k = 0; k < kTicketsAtOnce; ++k) seeds.push_back(AskTicket(client).seed);
        }
        mostSeedsHeld =
            std::max(mostSeedsHeld, std::set<uint32_t>(seeds.begin(), seeds.end()).size());
        int32_t best = INT32_MIN;
        for (uint32_t seed : seeds) best = std::max(best, scores.of(seed));
        holding.push_back(best);
        firstHeld.push_back(scores.of(seeds.front()));
    }

    // Throwing away: the best rule keeps a seed whose score beats what going on would bring,
    // worked out backwards from the scores of any one ticket.
    std::vector<double> goingOn(kMoments, anyOneMean); // with k moments left after this one
    for (int left = 1; left < kMoments; ++left) {
        double sum = 0;
        for (int32_t score : anyOne) sum += std::max<double>(score, goingOn[left - 1]);
        goingOn[left] = sum / static_cast<double>(anyOne.size());
    }
    std::vector<int32_t> kept;
    int thrownAway = 0, refused = 0;
    for (int i = 0; i < trials; ++i, ++player) {
        int32_t keep = 0;
        for (int moment = 0; moment < kMoments; ++moment) {
            httplib::Client client = ClientFrom(port(moment), PlayerAddress(player));
            const IssuedTicket ticket = AskTicket(client);
            const int32_t score = scores.of(ticket.seed);
            const int left = kMoments - 1 - moment;
            if (left == 0 || score >= goingOn[left - 1]) {
                keep = score;
                break;
            }
            // Thrown away: a round ended at once, sent at the next moment.
            httplib::Client next = ClientFrom(port(moment + 1), PlayerAddress(player));
            const auto sent = next.Post(
                "/api/v1/rounds",
                [&] {
                    const auto bytes = PlayOnTicket(ticket, "Shopper", ShortRound(0));
                    return std::string(bytes.begin(), bytes.end());
                }(),
                "application/octet-stream");
            ++thrownAway;
            if (!sent || (sent->status != 201 && sent->status != 200)) ++refused;
        }
        kept.push_back(keep);
    }

    std::printf("the aiming script's mean score, %d players of each kind:\n", trials);
    Print("any one ticket", anyOneMean, anyOneMean);
    Print("best of two", Mean(bestOf(2)), anyOneMean, "  (were a client dealt two seeds at once)");
    Print("best of twenty", Mean(bestOf(20)), anyOneMean, "  (a burst of tickets, before)");
    char held[96];
    std::snprintf(held, sizeof held, "  (against its first ticket: %zu seed%s among %d tickets)",
                  mostSeedsHeld, mostSeedsHeld == 1 ? "" : "s", kMoments * kTicketsAtOnce);
    Print("holding", Mean(holding), Mean(firstHeld), held);
    char thrown[96];
    std::snprintf(thrown, sizeof thrown, "  (%d seeds thrown away by a round each)", thrownAway);
    Print("throwing away", Mean(kept), anyOneMean, thrown);
    Print("playing on", Mean(bestOf(3)), anyOneMean, "  (the best of three rounds played through)");
    if (refused > 0)
        std::printf("FAILED: %d rounds that threw a seed away were refused\n", refused);
    return refused > 0 || mostSeedsHeld != 1 ? 1 : 0;
}
