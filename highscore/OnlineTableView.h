#pragma once
// The high score screen's tables without their drawing: the local table first, then the online
// tables, today's, the week's (where the service keeps one) and the whole one, ten entries a
// page. A page is asked for beside the game and shown when it comes; until then the screen
// shows what it showed, and where none comes it stays, saying so. An entry chosen is fetched
// the same way, to be watched.
#include "engine/OnlineTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TOnlineTableView {
  public:
    static constexpr int kPageEntries = 10;

    // What is on its way, or why it did not come.
    enum class Status {
        Quiet,
        Loading,
        Unreachable,
        LoadingRecording,
        RecordingRefused, // it does not replay to the entry
        RecordingGone,    // the entry is no longer on the table
    };

    explicit TOnlineTableView(engine::OnlineTables& tables) : FTables(tables) {}

    // The online page on show; none while the local table shows.
    const engine::TablePage* Shown() const { return FShown ? &*FShown : nullptr; }
    // The entry chosen on it, -1 for none.
    int Selected() const { return FSelected; }
    Status GetStatus() const { return FStatus; }
    // Whether the table on show has a page before the one shown, or after it.
    bool HasPageBefore() const { return FShown && FShown->offset > 0; }
    bool HasPageAfter() const;
    bool WeekKept() const { return FWeekKept; }

    // The table to the right (+1) or the left (-1), stopping at the ends; going round from the
    // last to the local one when `round`. The local table is shown at once, an online one once
    // its first page has come.
    void StepTable(int direction, bool round = false);
    // The next page (+1) or the one before (-1) of the table on show.
    void StepPage(int direction);
    // The entry above (-1) or below (+1); past a page's end, the next page's first (or the page
    // before's last).
    void MoveSelection(int rows);
    void Select(int index);
    // Back to the local table.
    void Back();
    // The chosen entry's recording is fetched, to be watched.
    void Watch();

    // Looks at what is on its way; true when what the screen shows changed.
    bool Poll();
    // The recording fetched to be watched, once.
    std::optional<std::vector<uint8_t>> TakeRecording();

  private:
    struct Wanted {
        engine::TableKind kind;
        int64_t offset;
        bool selectLast; // the page's last entry is chosen when it comes (Up past the first)
        int direction;   // the way the player went: a table the service lacks is stepped over
    };
    // The table in view or on its way: 0 the local one, then the online ones in order.
    int Place() const;
    void StepFrom(int place, int direction, bool round);
    void Ask(const Wanted& wanted);
    void PageCame();
    void RecordingCame();

    engine::OnlineTables& FTables;
    std::optional<engine::TablePage> FShown;
    int FSelected = -1;
    Status FStatus = Status::Quiet;
    std::optional<Wanted> FWanted;
    std::unique_ptr<engine::Pending<engine::TablePage>> FPage;
    std::unique_ptr<engine::Pending<std::vector<uint8_t>>> FRecording;
    std::optional<std::vector<uint8_t>> FToWatch;
    bool FWeekKept = true; // until the service says it keeps none
};
