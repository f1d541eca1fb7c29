/*
 * Looks for a round in stages, each call of Ended() going as far as the answers allow: the day's
 * table, the recording of its first entry, then the local one.
 */
#include "screens/TitleRound.h"

#include "shell/MainUnit.h"

TTitleRoundSearch::TTitleRoundSearch(TAAForm& form) : FForm(form) {
    if (FForm.OffersOnlineTables())
        FPage = FForm.OnlineTables->page(engine::TableKind::Today, 0, 1);
}

bool TTitleRoundSearch::Ended() {
    if (FEnded) return true;
    if (FPage) {
        using State = engine::Pending<engine::TablePage>::State;
        const State state = FPage->state();
        if (state == State::Waiting) return false;
        if (state == State::Arrived && !FPage->value().entries.empty())
            FRecording = FForm.OnlineTables->recording(FPage->value().entries.front());
        // Dropped only after its entry was used; later calls go straight on to the recording.
        FPage.reset();
    }
    if (FRecording) {
        using State = engine::Pending<std::vector<uint8_t>>::State;
        const State state = FRecording->state();
        if (state == State::Waiting) return false;
        if (state == State::Arrived) FFound = FRecording->value();
        FRecording.reset();
    }
    // Also reached when the page was empty or a request did not arrive; FEnded keeps this to one
    // lookup.
    if (!FFound) LookLocally();
    FEnded = true;
    return true;
}

void TTitleRoundSearch::LookLocally() {
    if (FForm.BestKeptRecording) FFound = FForm.BestKeptRecording();
}
