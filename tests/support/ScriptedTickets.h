#pragma once
// An online table's tickets as a test scripts them: each request arrives with the next ticket
// of the script after a number of polls, fails, or never comes; every request is noted. Whether a
// name has played today is scripted alike.
#include "engine/OnlineTable.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ScriptedTickets final : public engine::TicketSource {
  public:
    struct Answer {
        std::optional<engine::Ticket> ticket; // none: the request fails
        int pollsBeforeAnswer = 0;            // -1: it never answers
    };

    bool available() override { return true; }
    std::unique_ptr<engine::TicketRequest> ask(bool daily) override {
        asked.push_back(daily);
        Answer answer = answers.empty() ? Answer{} : answers.front();
        if (!answers.empty()) answers.pop_front();
        return std::make_unique<Request>(std::move(answer));
    }

    struct Standing {
        std::optional<engine::DayStanding> played; // none: the name has not played today
        int pollsBeforeAnswer = 0;
    };
    std::unique_ptr<engine::StandingRequest> askStanding(const std::string& name) override {
        standingsAsked.push_back(name);
        Standing standing = standings.empty() ? Standing{} : standings.front();
        if (!standings.empty()) standings.pop_front();
        return std::make_unique<StandingAnswer>(std::move(standing));
    }

    std::deque<Answer> answers;
    std::vector<bool> asked; // daily or not, for each request
    std::deque<Standing> standings;
    std::vector<std::string> standingsAsked; // the name of each question

  private:
    class StandingAnswer final : public engine::StandingRequest {
      public:
        explicit StandingAnswer(Standing standing) : FStanding(std::move(standing)) {}
        State state() override {
            if (FPolls++ < FStanding.pollsBeforeAnswer) return State::Waiting;
            return FStanding.played ? State::Played : State::NotPlayed;
        }
        engine::DayStanding standing() override { return *FStanding.played; }

      private:
        Standing FStanding;
        int FPolls = 0;
    };

    class Request final : public engine::TicketRequest {
      public:
        explicit Request(Answer answer) : FAnswer(std::move(answer)) {}
        State state() override {
            if (FAnswer.pollsBeforeAnswer < 0 || FPolls++ < FAnswer.pollsBeforeAnswer)
                return State::Waiting;
            return FAnswer.ticket ? State::Arrived : State::Failed;
        }
        engine::Ticket ticket() override { return *FAnswer.ticket; }
        std::string failure() override { return "scripted failure"; }

      private:
        Answer FAnswer;
        int FPolls = 0;
    };
};

} // namespace testing_support
