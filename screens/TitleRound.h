#pragma once
// The round the second title picture plays when nobody plays: the day's best online round
// where a table is named and answers, otherwise the best kept local recording, otherwise none.
// The online one is looked for beside the game from the moment the picture shows, so that it is
// there, or known not to be, by the time it is wanted.
#include "engine/OnlineTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TAAForm;

// How long the second title picture waits without input before it plays its round, counted in
// its rests.
inline constexpr uint32_t kTitleRoundAfterMs = 30000;

class TTitleRoundSearch {
  public:
    explicit TTitleRoundSearch(TAAForm& form);

    // Whether the search has ended; then the round found, if any.
    bool Ended();
    const std::optional<std::vector<uint8_t>>& Found() const { return FFound; }

  private:
    void LookLocally();

    TAAForm& FForm;
    std::unique_ptr<engine::Pending<engine::TablePage>> FPage;
    std::unique_ptr<engine::Pending<std::vector<uint8_t>>> FRecording;
    std::optional<std::vector<uint8_t>> FFound;
    bool FEnded = false;
};
