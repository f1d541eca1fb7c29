/*
 * Moves between the local table and the online tables' pages, and fetches pages and recordings
 * without waiting. Every step that needs a page ends in Ask, which notes the wish in FWanted and
 * starts the request in FPage; the two are set and cleared together. Poll hands an answer to
 * PageCame or RecordingCame, and until then FShown keeps the old page. A recording that came waits
 * in FToWatch until TakeRecording.
 */
#include "highscore/OnlineTableView.h"

#include <algorithm>
#include <cstdio>

using engine::TableKind;
using engine::TableProblem;

namespace {

constexpr TableKind kOnlineTables[] = {TableKind::Today, TableKind::Week, TableKind::Whole};
constexpr int kPlaces = 1 + static_cast<int>(std::size(kOnlineTables));

// The local table has place 0, so Today is 1, Week 2 and Whole 3.
int PlaceOf(TableKind kind) {
    return 1 +
           static_cast<int>(std::find(std::begin(kOnlineTables), std::end(kOnlineTables), kind) -
                            std::begin(kOnlineTables));
}

} // namespace

int TOnlineTableView::Place() const {
    // A table on its way counts before the one shown, so quick steps add up: two steps right from
    // Today lead to Whole even if Week has not come yet.
    if (FWanted) return PlaceOf(FWanted->kind);
    return FShown ? PlaceOf(FShown->kind) : 0;
}

void TOnlineTableView::StepTable(int direction, bool round) {
    StepFrom(Place(), direction, round);
}

void TOnlineTableView::StepFrom(int place, int direction, bool round) {
    do {
        place += direction;
        // The added kPlaces keeps the remainder from being negative: from 3 a step right gives 4
        // and so 0, from 0 a step left gives -1 and so 3.
        if (round) place = (place % kPlaces + kPlaces) % kPlaces;
        if (place < 0 || place >= kPlaces) return;
    } while (place == PlaceOf(TableKind::Week) && !FWeekKept);
    if (place == 0) {
        Back();
        return;
    }
    Ask({kOnlineTables[place - 1], 0, false, direction});
}

bool TOnlineTableView::HasPageAfter() const {
    if (!FShown) return false;
    // Without the table's size, a full page may have one after it.
    if (FShown->size < 0) return FShown->entries.size() == kPageEntries;
    // With offset 10 and size 20 this page is the last; with size 21 another follows.
    return FShown->offset + kPageEntries < FShown->size;
}

void TOnlineTableView::StepPage(int direction) {
    if (!FShown) return;
    const engine::TablePage& page = *FShown;
    // The direction 0 in both requests marks a step within one table, for which PageCame never
    // moves on to another table.
    if (direction < 0 && HasPageBefore())
        Ask({page.kind, std::max<int64_t>(0, page.offset - kPageEntries), false, 0});
    if (direction > 0 && HasPageAfter()) Ask({page.kind, page.offset + kPageEntries, false, 0});
}

void TOnlineTableView::MoveSelection(int rows) {
    if (!FShown || FShown->entries.empty() || FWanted) return;
    const int wanted = FSelected + rows;
    const int last = static_cast<int>(FShown->entries.size()) - 1;
    if (wanted < 0 && FShown->offset > 0) {
        StepPage(-1);
        // Set after StepPage, because Ask has only then filled FWanted.
        if (FWanted) FWanted->selectLast = true;
    } else if (wanted > last) {
        StepPage(+1);
    }
    // FWanted is still empty if no page was asked for. The choice then stops at the page's end:
    // from row 9 of a last page, one down stays at 9. Otherwise it stays put until the new page
    // comes.
    if (!FWanted) FSelected = std::clamp(wanted, 0, last);
}

void TOnlineTableView::Select(int index) {
    if (FShown && index >= 0 && index < static_cast<int>(FShown->entries.size())) FSelected = index;
}

void TOnlineTableView::Back() {
    FShown.reset();
    FSelected = -1;
    FWanted.reset();
    FPage.reset();
    FRecording.reset();
    FStatus = Status::Quiet;
}

void TOnlineTableView::Watch() {
    // While a recording is on its way, a further call does nothing.
    if (!FShown || FSelected < 0 || FRecording) return;
    FRecording = FTables.recording(FShown->entries[FSelected]);
    FStatus = Status::LoadingRecording;
}

void TOnlineTableView::Ask(const Wanted& wanted) {
    FWanted = wanted;
    FPage = FTables.page(wanted.kind, wanted.offset, kPageEntries);
    // A recording still on its way belongs to the page being left, so it is dropped.
    FRecording.reset();
    FStatus = Status::Loading;
}

bool TOnlineTableView::Poll() {
    using State = engine::Pending<engine::TablePage>::State;
    const bool page = FPage && FPage->state() != State::Waiting;
    const bool recording =
        FRecording && FRecording->state() != engine::Pending<std::vector<uint8_t>>::State::Waiting;
    if (page) PageCame();
    if (recording) RecordingCame();
    return page || recording;
}

void TOnlineTableView::PageCame() {
    // Both members are emptied first, so that StepFrom below can ask anew and FWanted then tells
    // whether it did.
    const std::unique_ptr<engine::Pending<engine::TablePage>> page = std::move(FPage);
    const Wanted wanted = *FWanted;
    FWanted.reset();
    if (page->state() == engine::Pending<engine::TablePage>::State::Arrived) {
        FShown = page->value();
        const int count = static_cast<int>(FShown->entries.size());
        FSelected = count == 0 ? -1 : wanted.selectLast ? count - 1 : 0;
        FStatus = Status::Quiet;
        return;
    }
    const TableProblem problem = page->problem();
    // A service without a week's table: it is left out, and the player goes on past it.
    if (problem.kind == TableProblem::Kind::NotKept && wanted.kind == TableKind::Week &&
        wanted.direction != 0) {
        // From Week's place 2 the same direction leads to Whole at 3 or to Today at 1. FWeekKept
        // stays false for the life of this view, so later steps pass over Week without asking.
        FWeekKept = false;
        StepFrom(PlaceOf(TableKind::Week), wanted.direction, false);
        if (FWanted) return;
    }
    std::fprintf(stderr, "Zandrel: online table: no page came (%s)\n", problem.why.c_str());
    FStatus = Status::Unreachable;
}

void TOnlineTableView::RecordingCame() {
    const auto recording = std::move(FRecording);
    if (recording->state() == engine::Pending<std::vector<uint8_t>>::State::Arrived) {
        FToWatch = recording->value();
        FStatus = Status::Quiet;
        return;
    }
    switch (recording->problem().kind) {
    case TableProblem::Kind::DoesNotVerify: FStatus = Status::RecordingRefused; break;
    case TableProblem::Kind::NotKept: FStatus = Status::RecordingGone; break;
    case TableProblem::Kind::Unreachable: FStatus = Status::Unreachable; break;
    }
}

std::optional<std::vector<uint8_t>> TOnlineTableView::TakeRecording() {
    std::optional<std::vector<uint8_t>> recording = std::move(FToWatch);
    // An optional that was moved from still holds a value, so without the reset the next call
    // would hand out a recording again.
    FToWatch.reset();
    return recording;
}
