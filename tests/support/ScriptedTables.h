/*
 * Answers requests for table pages and recordings from public fields that a test fills in. The
 * outcome is settled when the request is made: page() and recording() copy the data or the problem
 * into a Request, which then merely counts polls before revealing it. Later changes to the fields
 * therefore affect new requests, not pending ones.
 */
#pragma once
// An online table's pages and recordings as a test scripts them: each table a list of entries,
// each request answered after a number of polls (or never), failing where the script says; every
// request is noted.
#include "engine/OnlineTable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ScriptedTables final : public engine::OnlineTables {
  public:
    struct Asked {
        engine::TableKind kind;
        int64_t offset;
    };

    std::map<engine::TableKind, std::vector<engine::TableEntry>> tables;
    std::map<engine::TableKind, std::string> periods;
    bool keepsWeek = true;
    bool reachable = true;
    bool givesSize = true;
    // With 2, the first two polls say Waiting and the third gives the answer; with 0 the first
    // poll does.
    int pollsBeforeAnswer = 0;                          // -1: never
    std::map<int64_t, std::vector<uint8_t>> recordings; // by entry; missing: "does not verify"
    std::vector<Asked> asked;
    std::vector<int64_t> recordingsAsked;

    // `count` entries named "Player N" with falling scores on the table.
    void fill(engine::TableKind kind, int count, int64_t firstId = 1) {
        // Appends to what is there. Places carry on from the current length, but names and scores
        // start over: a second fill after five entries begins at place 6 with "Player 1" and 1000.
        std::vector<engine::TableEntry>& entries = tables[kind];
        for (int i = 0; i < count; ++i)
            entries.push_back({firstId + i, static_cast<int64_t>(entries.size()) + 1,
                               "Player " + std::to_string(i + 1), 1000 - 10 * i, i});
    }

    std::unique_ptr<engine::Pending<engine::TablePage>> page(engine::TableKind kind, int64_t offset,
                                                             int count) override {
        asked.push_back({kind, offset});
        std::optional<engine::TablePage> page;
        engine::TableProblem problem{engine::TableProblem::Kind::Unreachable, "scripted"};
        // Checked before `reachable`, so a week that is not kept reports NotKept even when the
        // service is down.
        if (kind == engine::TableKind::Week && !keepsWeek) {
            problem.kind = engine::TableProblem::Kind::NotKept;
        } else if (reachable) {
            page.emplace();
            page->kind = kind;
            page->period = periods[kind];
            page->offset = offset;
            const std::vector<engine::TableEntry>& entries = tables[kind];
            // The page is cut at the table's end: offset 95 and count 10 on 100 entries give five.
            // An offset past the end still arrives, as an empty page; it must not be negative.
            for (int64_t i = offset; i < offset + count && i < static_cast<int64_t>(entries.size());
                 ++i)
                page->entries.push_back(entries[static_cast<size_t>(i)]);
            // The length of the whole table, not of this page.
            if (givesSize) page->size = static_cast<int64_t>(entries.size());
        }
        return std::make_unique<Request<engine::TablePage>>(page, problem, pollsBeforeAnswer);
    }

    std::unique_ptr<engine::Pending<std::vector<uint8_t>>>
    recording(const engine::TableEntry& entry) override {
        recordingsAsked.push_back(entry.id);
        std::optional<std::vector<uint8_t>> bytes;
        engine::TableProblem problem{engine::TableProblem::Kind::DoesNotVerify, "scripted"};
        // Being unreachable outranks a missing recording, and hides one that is present.
        if (!reachable) problem.kind = engine::TableProblem::Kind::Unreachable;
        if (auto kept = recordings.find(entry.id); reachable && kept != recordings.end())
            bytes = kept->second;
        return std::make_unique<Request<std::vector<uint8_t>>>(bytes, problem, pollsBeforeAnswer);
    }

  private:
    template <class Value> class Request final : public engine::Pending<Value> {
      public:
        using State = typename engine::Pending<Value>::State;
        Request(std::optional<Value> value, engine::TableProblem problem, int polls)
            : FValue(std::move(value)), FProblem(std::move(problem)), FPolls(polls) {}
        State state() override {
            // Each call counts as a poll, so asking twice in one pass uses up two. Once answered,
            // the state no longer changes.
            if (FPolls < 0 || FPolled++ < FPolls) return State::Waiting;
            return FValue ? State::Arrived : State::Failed;
        }
        // Valid only after Arrived, since a failed request holds no value to dereference. It hands
        // out a copy, so it can be called again.
        Value value() override { return *FValue; }
        engine::TableProblem problem() override { return FProblem; }

      private:
        std::optional<Value> FValue;
        engine::TableProblem FProblem;
        int FPolls;
        int FPolled = 0;
    };
};

} // namespace testing_support
